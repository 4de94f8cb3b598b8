#include "shared/design/motion/pop_in.h"

#include "shared/design/motion/spring_curve.h"

#include <algorithm>

namespace orvane {

PopIn::PopIn(QQuickItem *parent) : TriggeredMotion(parent, 340) {}

void PopIn::setFrom(double from)
{
    if (from == m_from)
        return;
    m_from = from;
    refresh();
    emit fromChanged();
}

void PopIn::setDuration(int ms)
{
    if (ms == duration())
        return;
    m_controller.setDuration(std::max(0, ms));
    emit durationChanged();
}

double PopIn::scaleAt(double from, double t)
{
    return from + (1.0 - from) * SpringCurve::pop.transform(t);
}

MotionFrame PopIn::frameAt(double t) const
{
    MotionFrame f;
    f.scale = scaleAt(m_from, t);
    return f;
}

} // namespace orvane
