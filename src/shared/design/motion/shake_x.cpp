#include "shared/design/motion/shake_x.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {

ShakeX::ShakeX(QQuickItem *parent) : TriggeredMotion(parent, durationMs) {}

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

MotionFrame ShakeX::frameAt(double t) const
{
    MotionFrame f;
    f.offset = QPointF(offsetAt(m_amplitude, t), 0);
    return f;
}

} // namespace orvane
