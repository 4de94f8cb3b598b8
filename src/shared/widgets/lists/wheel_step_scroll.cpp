#include "shared/widgets/lists/wheel_step_scroll.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

double number(const QQuickItem *item, const char *name)
{
    return item->property(name).toDouble();
}

} // namespace

double wheelStepPixels(QPoint angleDelta, QPoint pixelDelta, int lines, double lineHeight)
{
    if (pixelDelta.y() != 0)
        return pixelDelta.y();
    return angleDelta.y() / 120.0 * std::max(1, lines) * lineHeight;
}

WheelStepScroll::WheelStepScroll(QObject *parent) : QObject(parent) {}

WheelStepScroll::~WheelStepScroll()
{
    if (m_view)
        m_view->removeEventFilter(this);
}

void WheelStepScroll::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    if (m_view)
        m_view->installEventFilter(this);
    emit viewChanged();
}

void WheelStepScroll::setLineHeight(double height)
{
    if (height == m_lineHeight || !(height > 0))
        return;
    m_lineHeight = height;
    emit lineHeightChanged();
}

bool WheelStepScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view || event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    // Horizontal wheels, and a list the reader cannot move, go their own way.
    if (wheel->angleDelta().y() == 0 && wheel->pixelDelta().y() == 0)
        return false;
    if (!m_view->property("interactive").toBool())
        return false;
    // At a bound the event goes on to what lies beneath (an outer list).
    const bool moved = scroll(*wheel);
    wheel->setAccepted(moved);
    return moved;
}

bool WheelStepScroll::scroll(const QWheelEvent &event)
{
    const double step = wheelStepPixels(event.angleDelta(), event.pixelDelta(),
                                        QGuiApplication::styleHints()->wheelScrollLines(), m_lineHeight);
    // The content's bounds in contentY: its start under the top margin, its end over the bottom one.
    const double top = number(m_view, "originY") - number(m_view, "topMargin");
    const double bottom = std::max(top, number(m_view, "originY") + number(m_view, "contentHeight") +
                                            number(m_view, "bottomMargin") - m_view->height());
    const double y = number(m_view, "contentY");
    const double next = std::clamp(y - step, top, bottom);
    if (std::abs(next - y) < 0.5)
        return false;
    // A flick still running would carry on from where it is.
    QMetaObject::invokeMethod(m_view, "cancelFlick");
    m_view->setProperty("contentY", next);
    return true;
}

} // namespace orvane
