#include "shared/design/motion/spring_cascade.h"

#include "core/time/clock.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/curves.h"
#include "shared/design/motion/spring_curve.h"

#include <algorithm>

namespace orvane {

SpringCascade::SpringCascade(QQuickItem *parent) : MotionItem(parent), m_controller(durationMs)
{
    m_controller.setOnValue([this] { refresh(); });
}

// The pending start goes with the item: a removed item never starts.
SpringCascade::~SpringCascade() = default;

bool SpringCascade::isWaiting() const
{
    return m_delay && m_delay->isActive();
}

void SpringCascade::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
}

void SpringCascade::setStep(int ms)
{
    if (ms == m_step)
        return;
    m_step = ms;
    emit stepChanged();
}

void SpringCascade::setRise(double rise)
{
    if (rise == m_rise)
        return;
    m_rise = rise;
    refresh();
    emit riseChanged();
}

qint64 SpringCascade::delayFor(int index, int stepMs)
{
    return qint64(std::max(0, stepMs)) * std::clamp(index, 0, 12);
}

MotionFrame SpringCascade::frameAt(double value, double rise)
{
    MotionFrame f;
    f.opacity = curves::interval(value, 0.0, 0.45, curves::easeOut);
    if (value < 1.0)
        f.offset = QPointF(0, (1.0 - SpringCurve::cascade.transform(value)) * rise);
    return f;
}

void SpringCascade::componentComplete()
{
    MotionItem::componentComplete();
    if (m_started)
        return;
    m_started = true;
    if (!AmbientMotion::accents()) {
        m_controller.setValue(1.0);
        refresh();
        return;
    }
    const qint64 delay = delayFor(m_index, m_step);
    if (delay == 0) {
        m_controller.forward(0.0);
    } else {
        m_delay = singleShot(delay, [this] { m_controller.forward(0.0); });
    }
    refresh();
}

void SpringCascade::refresh()
{
    // Before it is completed the item is shown as it is; once its entrance
    // started it completes it even if the gate closes meanwhile.
    if (!m_started) {
        applyFrame({});
        return;
    }
    applyFrame(frameAt(m_controller.value(), m_rise));
}

} // namespace orvane
