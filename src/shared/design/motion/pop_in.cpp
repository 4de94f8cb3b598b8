#include "shared/design/motion/pop_in.h"

#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/spring_curve.h"

#include <algorithm>

namespace orvane {

// A one-shot keyed by the trigger: accents off shows the rest frame and
// stops whatever was playing.

PopIn::PopIn(QQuickItem *parent) : MotionItem(parent), m_controller(340, 1.0)
{
    m_controller.setOnValue([this] { refresh(); });
}

void PopIn::setTrigger(const QVariant &trigger)
{
    if (trigger == m_trigger)
        return;
    m_trigger = trigger;
    if (isComponentComplete())
        play();
    emit triggerChanged();
}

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

void PopIn::componentComplete()
{
    MotionItem::componentComplete();
    play();
}

void PopIn::gateChanged()
{
    if (!AmbientMotion::accents())
        m_controller.setValue(1.0);
    refresh();
}

void PopIn::play()
{
    if (AmbientMotion::accents())
        m_controller.forward(0.0);
    else
        m_controller.setValue(1.0);
    refresh();
}

void PopIn::refresh()
{
    MotionFrame f;
    if (AmbientMotion::accents() && m_controller.value() < 1.0)
        f.scale = scaleAt(m_from, m_controller.value());
    applyFrame(f);
}

} // namespace orvane
