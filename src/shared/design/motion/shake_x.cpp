#include "shared/design/motion/shake_x.h"

#include "shared/design/motion/ambient_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {

ShakeX::ShakeX(QQuickItem *parent) : MotionItem(parent), m_controller(durationMs, 1.0)
{
    m_controller.setOnValue([this] { refresh(); });
}

void ShakeX::setTrigger(const QVariant &trigger)
{
    if (trigger == m_trigger)
        return;
    m_trigger = trigger;
    if (isComponentComplete())
        play();
    emit triggerChanged();
}

void ShakeX::setAmplitude(double amplitude)
{
    if (amplitude == m_amplitude)
        return;
    m_amplitude = amplitude;
    refresh();
    emit amplitudeChanged();
}

double ShakeX::offsetAt(double amplitude, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return std::sin(6.0 * std::numbers::pi * t) * amplitude * (1.0 - t);
}

void ShakeX::componentComplete()
{
    MotionItem::componentComplete();
    play();
}

void ShakeX::gateChanged()
{
    if (!AmbientMotion::accents())
        m_controller.setValue(1.0);
    refresh();
}

void ShakeX::play()
{
    if (AmbientMotion::accents())
        m_controller.forward(0.0);
    else
        m_controller.setValue(1.0);
    refresh();
}

void ShakeX::refresh()
{
    MotionFrame f;
    if (AmbientMotion::accents() && m_controller.value() < 1.0)
        f.offset = QPointF(offsetAt(m_amplitude, m_controller.value()), 0);
    applyFrame(f);
}

} // namespace orvane
