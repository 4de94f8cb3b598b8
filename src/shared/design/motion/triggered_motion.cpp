/*
 * Runs a one-shot animation and turns its progress into frames. The controller callback, a gate
 * change and each new play all end in refresh(), which alone chooses between a subclass frame and
 * the rest frame.
 */
#include "shared/design/motion/triggered_motion.h"

#include "shared/design/motion/ambient_motion.h"

namespace orvane {

TriggeredMotion::TriggeredMotion(QQuickItem *parent, qint64 durationMs)
    : MotionItem(parent), m_controller(durationMs, 1.0)
{
    m_controller.setOnValue([this] { refresh(); });
}

void TriggeredMotion::setTrigger(const QVariant &trigger)
{
    if (trigger == m_trigger)
        return;
    m_trigger = trigger;
    // A trigger set before completion is only stored, since componentComplete() plays anyway.
    if (isComponentComplete())
        play();
    emit triggerChanged();
}

void TriggeredMotion::componentComplete()
{
    MotionItem::componentComplete();
    play();
}

void TriggeredMotion::gateChanged()
{
    if (!AmbientMotion::accents())
        m_controller.setValue(1.0);
    refresh();
}

void TriggeredMotion::play()
{
    if (AmbientMotion::accents())
        m_controller.forward(0.0);
    else
        m_controller.setValue(1.0);
    refresh();
}

void TriggeredMotion::refresh()
{
    // A value of 1.0 counts as finished, so frameAt() is not asked for the end point.
    applyFrame(AmbientMotion::accents() && m_controller.value() < 1.0 ? frameAt(m_controller.value()) : MotionFrame());
}

} // namespace orvane
