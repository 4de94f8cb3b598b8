/*
 * Supplies the chart's items: a layer painted through a callback, the area where legs are hovered
 * and dragged, and the label cells. The area follows one pointer at a time, mouse or finger, and
 * funnels both kinds into the same press, move, release and cancel steps, which feed a velocity
 * tracker and call the handlers. A label cell turns mouse, touch, hover and focus into highlight,
 * unhighlight and tap. Neither of the two knows about legs or data; they report positions or an
 * index, and the owner decides what follows. The handlers are called without a check, so they must
 * all be set.
 */
#include "features/settings/presentation/stocking_chart/chart_parts.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

namespace orvane::settings {

namespace {

// Samples older than this before the newest one do not count.
constexpr qint64 kVelocityWindowMs = 100;
// A pause this long between two samples means the pointer stopped.
constexpr qint64 kVelocityGapMs = 40;

} // namespace

StockingLayerItem::StockingLayerItem(std::function<void(QPainter &)> paintFn, QQuickItem *parent)
    : PaintedPictureItem(parent), m_paint(std::move(paintFn))
{
    setAntialiasing(true);
    setSmooth(true);
}

void StockingLayerItem::paint(QPainter *painter)
{
    // Counts actual paints, while repaint counts requests; several requests may end in one paint,
    // because update only schedules it.
    ++m_paints;
    m_paint(*painter);
}

void StockingLayerItem::repaint()
{
    ++m_requests;
    update();
}

void PointerVelocityTracker::add(QPointF position, qint64 timeMs)
{
    // Time running backwards would spoil the fit, so the history starts afresh with this sample.
    if (!m_samples.empty() && timeMs < m_samples.back().timeMs)
        m_samples.clear();
    m_samples.push_back({position, timeMs});
    // The newest sample is 0 ms from itself, so the loop ends before the queue is empty.
    while (m_samples.size() > 20 || (m_samples.back().timeMs - m_samples.front().timeMs) > kVelocityWindowMs)
        m_samples.pop_front();
}

QPointF PointerVelocityTracker::velocityAt(qint64 timeMs) const
{
    // Judges the pause before the release itself: letting go 41 ms after the last sample gives
    // zero, even if the samples before it were fast.
    if (m_samples.empty() || timeMs - m_samples.back().timeMs > kVelocityGapMs)
        return {};
    return velocity();
}

// Fits a straight line through the recent samples by least squares and returns its slope in px/s,
// so one jittery sample weighs less than it would in a simple difference. Positions 0, 5 and 10 at
// 0, 10 and 20 ms give 0.3 / 0.0006 = 500.
QPointF PointerVelocityTracker::velocity() const
{
    if (m_samples.size() < 2)
        return {};
    // The samples since the last pause, newest first.
    std::size_t first = m_samples.size() - 1;
    while (first > 0 && m_samples[first].timeMs - m_samples[first - 1].timeMs <= kVelocityGapMs)
        --first;
    const std::size_t n = m_samples.size() - first;
    if (n < 2)
        return {};
    const qint64 t0 = m_samples.back().timeMs;
    double st = 0, sx = 0, sy = 0, stt = 0, stx = 0, sty = 0;
    for (std::size_t i = first; i < m_samples.size(); ++i) {
        // Counted in seconds from the newest sample, which keeps the sums small whatever the
        // timestamps' origin.
        const double t = double(m_samples[i].timeMs - t0) / 1000.0;
        st += t;
        sx += m_samples[i].position.x();
        sy += m_samples[i].position.y();
        stt += t * t;
        stx += t * m_samples[i].position.x();
        sty += t * m_samples[i].position.y();
    }
    const double denom = double(n) * stt - st * st;
    // Samples that all share one timestamp have no slope; the divisor would be 0.
    if (denom <= 1e-12)
        return {};
    return {(double(n) * stx - st * sx) / denom, (double(n) * sty - st * sy) / denom};
}

StockingPlayArea::StockingPlayArea(Handlers handlers, QQuickItem *parent)
    : QQuickItem(parent), m_on(std::move(handlers))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setAcceptHoverEvents(true);
    setCursor(Qt::OpenHandCursor);
}

// The first pointer wins and false tells the caller that another one is held. The state is
// complete before the down handler runs, and the press is the first velocity sample.
bool StockingPlayArea::pressAt(int pointer, QPointF position, qint64 timeMs)
{
    if (m_pointer)
        return false;
    m_pointer = pointer;
    m_last = position;
    m_velocity = {};
    m_velocity.add(position, timeMs);
    m_on.down(position);
    return true;
}

void StockingPlayArea::moveTo(QPointF position, qint64 timeMs)
{
    // Taken before m_last is overwritten, as it is the step since the previous event.
    const QPointF delta = position - m_last;
    m_last = position;
    m_velocity.add(position, timeMs);
    m_on.move(position, delta);
}

void StockingPlayArea::releaseAt(QPointF position, qint64 timeMs)
{
    // A pointer that stood still before it let go flings nothing.
    const QPointF velocity = m_velocity.velocityAt(timeMs);
    // The pointer is let go before the handler runs, so an ungrab that follows the release finds
    // nothing held and does not report a cancel as well.
    m_pointer.reset();
    m_velocity = {};
    m_on.up(position, velocity);
}

void StockingPlayArea::cancel()
{
    if (!m_pointer)
        return;
    m_pointer.reset();
    m_velocity = {};
    m_on.cancel();
}

void StockingPlayArea::mousePressEvent(QMouseEvent *event)
{
    if (m_pointer) {
        // Another pointer is held: this one is left to whatever lies below.
        event->ignore();
        return;
    }
    // Stops a surrounding flickable from taking over the drag; release and ungrab give this up
    // again.
    setKeepMouseGrab(true);
    event->accept();
    pressAt(kMouse, event->position(), qint64(event->timestamp()));
}

void StockingPlayArea::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_pointer == kMouse)
        moveTo(event->position(), qint64(event->timestamp()));
}

void StockingPlayArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_pointer != kMouse)
        return;
    setKeepMouseGrab(false);
    releaseAt(event->position(), qint64(event->timestamp()));
}

void StockingPlayArea::mouseUngrabEvent()
{
    setKeepMouseGrab(false);
    // An ungrab of the mouse must not end a drag that a finger holds; touchUngrabEvent makes the
    // opposite check. This needs kMouse to differ from the ids of touch points.
    if (m_pointer == kMouse)
        cancel();
}

void StockingPlayArea::touchEvent(QTouchEvent *event)
{
    event->accept();
    for (qsizetype i = 0; i < event->pointCount(); ++i) {
        QEventPoint &point = event->point(i);
        // Each point carries its own time, which is what the velocity needs when one event brings
        // several points.
        const qint64 time = qint64(point.timestamp());
        // Only the followed finger is taken; any other stays free for the
        // items below (the list around the chart).
        if (m_pointer && m_pointer != point.id()) {
            point.setAccepted(false);
            continue;
        }
        switch (point.state()) {
        case QEventPoint::Pressed:
            if (!m_pointer) {
                setKeepTouchGrab(true);
                pressAt(point.id(), point.position(), time);
            }
            break;
        case QEventPoint::Updated:
            if (m_pointer == point.id())
                moveTo(point.position(), time);
            break;
        case QEventPoint::Released:
            // The pointer is free again after this, so a later point in the same event may start a
            // new press.
            if (m_pointer == point.id()) {
                setKeepTouchGrab(false);
                releaseAt(point.position(), time);
            }
            break;
        default:
            break;
        }
    }
}

void StockingPlayArea::touchUngrabEvent()
{
    setKeepTouchGrab(false);
    if (m_pointer && *m_pointer != kMouse)
        cancel();
}

void StockingPlayArea::hoverEnterEvent(QHoverEvent *event)
{
    m_on.hover(event->position());
}

void StockingPlayArea::hoverMoveEvent(QHoverEvent *event)
{
    m_on.hover(event->position());
}

void StockingPlayArea::hoverLeaveEvent(QHoverEvent *)
{
    m_on.hoverExit();
}

StockingLabelCell::StockingLabelCell(int index, Handlers handlers, QQuickItem *parent)
    : QQuickItem(parent), m_index(index), m_on(std::move(handlers))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setAcceptHoverEvents(true);
}

void StockingLabelCell::mousePressEvent(QMouseEvent *event)
{
    // Without accepting the press the cell would not receive the release that decides between tap
    // and unhighlight.
    event->accept();
    m_pressed = true;
    m_on.highlight(m_index);
}

void StockingLabelCell::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Reads and clears the flag in one step, so an ungrab after this release does not add an
    // unhighlight to the tap.
    if (!std::exchange(m_pressed, false))
        return;
    // Sliding off the label before letting go abandons the tap.
    if (contains(event->position()))
        m_on.tap(m_index);
    else
        m_on.unhighlight(m_index);
}

void StockingLabelCell::mouseUngrabEvent()
{
    if (std::exchange(m_pressed, false))
        m_on.unhighlight(m_index);
}

void StockingLabelCell::touchEvent(QTouchEvent *event)
{
    event->accept();
    for (const QEventPoint &point : event->points()) {
        // Only the first finger counts; others are ignored until it lifts or the grab is lost.
        if (point.state() == QEventPoint::Pressed && !m_touch) {
            m_touch = point.id();
            m_on.highlight(m_index);
        } else if (point.state() == QEventPoint::Released && m_touch == point.id()) {
            m_touch.reset();
            if (contains(point.position()))
                m_on.tap(m_index);
            else
                m_on.unhighlight(m_index);
        }
    }
}

void StockingLabelCell::touchUngrabEvent()
{
    // A finger that was already released has cleared m_touch, so a finished tap is not followed by
    // an unhighlight.
    if (m_touch) {
        m_touch.reset();
        m_on.unhighlight(m_index);
    }
}

void StockingLabelCell::hoverEnterEvent(QHoverEvent *)
{
    m_on.highlight(m_index);
}

void StockingLabelCell::hoverLeaveEvent(QHoverEvent *)
{
    // A cell that holds the keyboard focus stays highlighted.
    if (!hasActiveFocus())
        m_on.unhighlight(m_index);
}

void StockingLabelCell::focusInEvent(QFocusEvent *event)
{
    // The base class handles the event first, then the label reached by keyboard is highlighted
    // just as under a pointer.
    QQuickItem::focusInEvent(event);
    m_on.highlight(m_index);
}

void StockingLabelCell::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    m_on.unhighlight(m_index);
}

void StockingLabelCell::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        event->accept();
        // Repeats from a held key are accepted but do nothing, so one long press activates the
        // label once.
        if (!event->isAutoRepeat())
            activate();
        return;
    default:
        QQuickItem::keyPressEvent(event);
    }
}

} // namespace orvane::settings
