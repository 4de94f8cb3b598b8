#include "shared/design/motion/entrance_slide.h"

#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/spring_curve.h"

#include <algorithm>

namespace orvane {

EntranceSlide::EntranceSlide(QQuickItem *parent) : MotionItem(parent), m_controller(340)
{
    m_controller.setOnValue([this] { refresh(); });
}

void EntranceSlide::setOffset(QPointF offset)
{
    if (offset == m_offsetFrom)
        return;
    m_offsetFrom = offset;
    refresh();
    emit offsetChanged();
}

void EntranceSlide::setDuration(int ms)
{
    if (ms == duration())
        return;
    m_controller.setDuration(std::max(0, ms));
    emit durationChanged();
}

MotionFrame EntranceSlide::frameAt(double value, QPointF offset)
{
    if (value >= 1.0)
        return {};
    const double v = SpringCurve::entrance.transform(value);
    MotionFrame f;
    f.opacity = std::clamp(v, 0.0, 1.0);
    f.scale = 0.96 + 0.04 * v;
    f.offset = offset * (1.0 - v);
    return f;
}

void EntranceSlide::componentComplete()
{
    MotionItem::componentComplete();
    if (m_started)
        return;
    m_started = true; // plays once for the life of this item
    if (AmbientMotion::accents())
        m_controller.forward(0.0);
    else
        m_controller.setValue(1.0);
    refresh();
}

void EntranceSlide::gateChanged()
{
    // Once the gate closes the children are shown as they are, from now on.
    if (!AmbientMotion::accents())
        m_controller.setValue(1.0);
    refresh();
}

void EntranceSlide::refresh()
{
    if (!AmbientMotion::accents() || !m_started) {
        applyFrame({});
        return;
    }
    applyFrame(frameAt(m_controller.value(), m_offsetFrom));
}

} // namespace orvane
