/*
 * Turns pointer, key and focus events into a shown flag and a position. Hover and keyboard focus
 * are separate reasons to show: gaining one calls want(), which starts the timer or shows the tip
 * at once, and losing one hides the tip if the other is not set. Hiding goes through hide(), which
 * also cancels a running wait. setShown() is the one place that changes m_shown.
 */
#include "shared/widgets/tooltip/tooltip_tracker.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>

namespace orvane {

ToolTipTracker::ToolTipTracker(QObject *parent) : QObject(parent), m_wait(Clock::instance().createTimer())
{
    m_wait->setSingleShot(true);
    m_wait->setCallback([this] {
        // A reason must still hold when the delay ends, not just when it began.
        if (m_hovered || m_keyboardFocus)
            setShown(true);
    });
}

ToolTipTracker::~ToolTipTracker()
{
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_target)
        m_target->removeEventFilter(this);
}

void ToolTipTracker::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    if (m_target) {
        m_target->removeEventFilter(this);
        disconnect(m_windowConnection);
        disconnect(m_visibleConnection);
    }
    // These flags describe the old target, so they are cleared and a running wait is stopped
    // before the new one is stored.
    m_hovered = m_keyboardFocus = m_pressedInside = false;
    hide();
    m_target = target;
    if (m_target) {
        // Focus events reach the item itself; the filter sees their reason.
        m_target->installEventFilter(this);
        m_windowConnection = connect(m_target, &QQuickItem::windowChanged, this, &ToolTipTracker::watchWindow);
        m_visibleConnection = connect(m_target, &QQuickItem::visibleChanged, this, [this] {
            if (m_target && !m_target->isVisible()) {
                m_hovered = m_keyboardFocus = false;
                hide();
            }
        });
    }
    // windowChanged reports later changes only, so the window the target is already in has to be
    // picked up by hand.
    watchWindow();
    emit targetChanged();
}

void ToolTipTracker::setBeside(bool beside)
{
    if (m_beside == beside)
        return;
    m_beside = beside;
    place();
    emit placementChanged();
}

void ToolTipTracker::setBubbleSize(QSizeF size)
{
    if (m_bubble == size)
        return;
    m_bubble = size;
    place();
    emit placementChanged();
}

void ToolTipTracker::setDelay(int ms)
{
    if (m_delay == ms)
        return;
    m_delay = ms;
    emit delayChanged();
}

void ToolTipTracker::setPinned(bool pinned)
{
    if (m_pinned == pinned)
        return;
    m_pinned = pinned;
    // Pinning skips the delay. Unpinning leaves the tip up while hover or keyboard focus still
    // asks for it.
    if (m_pinned)
        setShown(true);
    else if (!m_hovered && !m_keyboardFocus)
        hide();
    emit pinnedChanged();
}

void ToolTipTracker::watchWindow()
{
    QQuickWindow *window = m_target ? m_target->window() : nullptr;
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_widthConnection);
        disconnect(m_heightConnection);
    }
    m_hovered = false;
    hide();
    m_window = window;
    place();
    if (m_window) {
        // The window sees every pointer move, whichever item under the
        // pointer takes it.
        m_window->installEventFilter(this);
        m_widthConnection = connect(m_window, &QWindow::widthChanged, this, &ToolTipTracker::place);
        m_heightConnection = connect(m_window, &QWindow::heightChanged, this, &ToolTipTracker::place);
    }
}

bool ToolTipTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target.data()) {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                m_keyboardFocus = true;
                want();
            }
        } else if (event->type() == QEvent::FocusOut) {
            m_keyboardFocus = false;
            if (!m_hovered)
                hide();
        }
        // Returning false lets the event go on to its receiver; the tracker just observes.
        return false;
    }
    if (watched != m_window.data())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        pointerAt(static_cast<QSinglePointEvent *>(event)->scenePosition());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::Wheel: {
        const auto *pointer = static_cast<QPointerEvent *>(event);
        if (m_target && !pointer->points().isEmpty()) {
            const QPointF local = m_target->mapFromScene(pointer->points().first().scenePosition());
            // m_hovered is left as it is: after a press inside, moves within the target return
            // early in pointerAt(), and the tip stays away until a move outside or a Leave clears
            // both flags.
            m_pressedInside = m_target->contains(local);
        }
        m_keyboardFocus = false;
        hide();
        break;
    }
    case QEvent::KeyPress:
        // The window's filter runs before the key is delivered, so a Tab that moves focus to the
        // target hides first, and the FocusIn that follows can still start the wait.
        m_keyboardFocus = false;
        hide();
        break;
    case QEvent::Leave:
        m_hovered = m_pressedInside = false;
        // A tip asked for by keyboard focus outlives the pointer leaving the window.
        if (!m_keyboardFocus)
            hide();
        break;
    default:
        break;
    }
    return false;
}

void ToolTipTracker::pointerAt(QPointF scenePos)
{
    const bool inside = m_target && m_target->isVisible() && m_target->contains(m_target->mapFromScene(scenePos));
    if (!inside) {
        m_pressedInside = false;
        if (m_hovered) {
            m_hovered = false;
            if (!m_keyboardFocus)
                hide();
        }
        return;
    }
    if (m_hovered || m_pressedInside)
        return;
    m_hovered = true;
    want();
}

void ToolTipTracker::want()
{
    if (m_shown || m_wait->isActive())
        return;
    if (m_delay <= 0)
        setShown(true);
    else
        m_wait->start(m_delay);
}

void ToolTipTracker::hide()
{
    m_wait->stop();
    // A pinned tip stays up through every hide(), while a wait in progress is still dropped.
    setShown(m_pinned);
}

void ToolTipTracker::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // The flag is set first because place() does nothing while hidden, and the signal comes last
    // so that its listeners read the new position.
    if (m_shown)
        place();
    emit shownChanged();
}

void ToolTipTracker::place()
{
    if (!m_shown || !m_target || !m_window)
        return;
    const QRectF target = m_target->mapRectToScene(QRectF(0, 0, m_target->width(), m_target->height()));
    const auto p = ToolTipPlacement::compute(m_window->size(), target, m_bubble, m_beside);
    // The placement is in window coordinates, but the position is relative to the target: for an
    // unscaled target at (100, 200), a corner at (90, 160) becomes (-10, -40).
    const QPointF local = m_target->mapFromScene(p.topLeft);
    // Stored before the early return, so the side is current even when the position has not
    // changed.
    m_side = p.side;
    if (local == m_position)
        return;
    m_position = local;
    emit positionChanged();
}

} // namespace orvane
