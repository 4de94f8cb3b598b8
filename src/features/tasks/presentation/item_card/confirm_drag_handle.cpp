/*
 * Turns mouse, touch and key input into calls on the controller. Mouse and touch handlers both
 * feed begin, move and end, or cancel when the grab is lost, so they share one set of samples and
 * flags. begin decides whether the press is a drag, move records timed positions, and end hands
 * over the release speed or reports a tap. Keys skip that path and go through activate.
 */
#include "features/tasks/presentation/item_card/confirm_drag_handle.h"

#include "features/tasks/application/task_item_card_controller.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

namespace orvane {

ConfirmDragHandle::ConfirmDragHandle(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setActiveFocusOnTab(true);
    setFlag(ItemIsFocusScope, false);
}

void ConfirmDragHandle::setController(TaskItemCardController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    emit controllerChanged();
}

void ConfirmDragHandle::activate()
{
    if (m_controller)
        m_controller->keyboardConfirm();
}

bool ConfirmDragHandle::canDrag() const
{
    return m_controller &&
           (m_controller->canConfirmDrag() || m_controller->canRevokeDrag() || m_controller->dragging());
}

// Averages the speed from the oldest sample at most 100 ms before the newest. With t = 0, 50, 120,
// 140 and x = 0, 10, 40, 55 the walk back stops at t = 50: 45 px over 90 ms, or 500 px/s.
double ConfirmDragHandle::velocityOf(const std::deque<Sample> &samples, qint64 releaseT)
{
    if (samples.size() < 2)
        return 0;
    const Sample &newest = samples.back();
    if (releaseT - newest.t > restMs)
        return 0;
    // The oldest sample inside the window; at least the one before the newest.
    auto it = samples.end() - 2;
    while (it != samples.begin() && newest.t - (it - 1)->t <= velocityWindowMs)
        --it;
    const qint64 dt = newest.t - it->t;
    // Samples can share a timestamp, which would make the division below one by zero.
    if (dt <= 0)
        return 0;
    return (newest.x - it->x) * 1000.0 / double(dt);
}

void ConfirmDragHandle::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged();
}

void ConfirmDragHandle::begin(double globalX, qint64 t)
{
    setPressed(true);
    m_samples.clear();
    // Settled once per gesture: a press that begins as a tap cannot become a drag later.
    m_dragging = canDrag();
    if (!m_dragging)
        return;
    // Ours from the first press: no Flickable or edge swipe may take it.
    setKeepMouseGrab(true);
    setKeepTouchGrab(true);
    m_samples.push_back({globalX, t});
    m_controller->dragStart(globalX);
}

void ConfirmDragHandle::move(double globalX, qint64 t)
{
    if (!m_dragging)
        return;
    m_samples.push_back({globalX, t});
    // The front sample goes only once its successor is over 400 ms old, and at least two stay for
    // velocityOf.
    while (m_samples.size() > 2 && t - m_samples[1].t > velocityWindowMs * 4)
        m_samples.pop_front();
    if (m_controller)
        m_controller->dragUpdate(globalX);
}

void ConfirmDragHandle::end(double globalX, qint64 t)
{
    const bool wasDragging = m_dragging;
    // Both flags are cleared before the controller is called, so an ungrab that follows the
    // release does not cancel a finished drag.
    m_dragging = false;
    setPressed(false);
    setKeepMouseGrab(false);
    setKeepTouchGrab(false);
    if (!wasDragging) {
        emit tapped();
        if (m_controller && m_controller->locked())
            emit m_controller->blockedTapRequested();
        return;
    }
    // A release at a new x counts as movement at time t. With x unchanged, the last sample keeps
    // its older time, so velocityOf can notice the rest and return 0.
    if (!m_samples.empty() && m_samples.back().x != globalX)
        m_samples.push_back({globalX, t});
    const double v = velocityOf(m_samples, t);
    m_samples.clear();
    if (m_controller) {
        m_controller->dragUpdate(globalX);
        m_controller->dragEnd(v);
    }
}

void ConfirmDragHandle::cancel()
{
    const bool wasDragging = m_dragging;
    m_dragging = false;
    m_samples.clear();
    setPressed(false);
    setKeepMouseGrab(false);
    setKeepTouchGrab(false);
    if (wasDragging && m_controller)
        m_controller->dragCancel();
}

void ConfirmDragHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    begin(event->globalPosition().x(), qint64(event->timestamp()));
}

void ConfirmDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    move(event->globalPosition().x(), qint64(event->timestamp()));
}

void ConfirmDragHandle::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    end(event->globalPosition().x(), qint64(event->timestamp()));
}

void ConfirmDragHandle::mouseUngrabEvent()
{
    if (m_pressed)
        cancel();
}

void ConfirmDragHandle::touchEvent(QTouchEvent *event)
{
    for (const QEventPoint &point : event->points()) {
        // The first pressed point owns the gesture; other fingers are ignored until it is released
        // or ungrabbed.
        if (m_touchId == -1 && point.state() == QEventPoint::Pressed) {
            m_touchId = point.id();
            event->setExclusiveGrabber(point, this);
            begin(point.globalPosition().x(), qint64(event->timestamp()));
        } else if (point.id() == m_touchId) {
            if (point.state() == QEventPoint::Updated) {
                move(point.globalPosition().x(), qint64(event->timestamp()));
            } else if (point.state() == QEventPoint::Released) {
                m_touchId = -1;
                end(point.globalPosition().x(), qint64(event->timestamp()));
            }
        }
    }
    event->accept();
}

void ConfirmDragHandle::touchUngrabEvent()
{
    // A new press is claimed only at -1, so without this reset later touches would be ignored.
    m_touchId = -1;
    if (m_pressed)
        cancel();
}

void ConfirmDragHandle::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_controller && !m_controller->locked()) {
            event->accept();
            activate();
            return;
        }
        break;
    default:
        break;
    }
    // Enter and Space on a locked controller also end here, leaving the key to the parent item.
    event->ignore();
}

} // namespace orvane
