/*
 * Turns a pointer drag into a tilt pose and, after release, swings that pose back to flat. An
 * allowed press arms the drag, hubTiltMove judges each move until tracking starts, and hubTrack
 * then supplies the pose. Drag and spring both write m_pose, so press stops the timer first.
 */
#include "features/orvanes/presentation/hub/hub_tilt.h"

#include "core/time/clock.h"

#include <cmath>

namespace orvane::orvanes {

HubTilt::HubTilt(QObject *parent) : QObject(parent) {}

HubTilt::~HubTilt() = default;

void HubTilt::press(double x, double y, bool motionAllowed)
{
    if (!motionAllowed)
        return;
    if (m_timer)
        m_timer->stop();
    m_down = QPointF(x, y);
    m_tracking = false;
}

void HubTilt::move(double x, double y, double width, double height)
{
    if (!m_down)
        return;
    const QPointF position(x, y);
    if (!m_tracking) {
        switch (hubTiltMove(*m_down, position)) {
        case TiltMove::ignore:
            return;
        case TiltMove::scroll:
            m_down.reset();
            return;
        case TiltMove::track:
            m_tracking = true;
            emit trackingStarted();
            emit trackingChanged();
            break;
        }
    }
    if (const auto pose = hubTrack(position, QSizeF(width, height))) {
        m_pose = *pose;
        emit poseChanged();
    }
}

void HubTilt::release()
{
    const bool wasTracking = m_tracking;
    m_down.reset();
    // A press can stop the spring mid-swing and end without tracking; the pose is then still
    // tilted, so the spring has to start again.
    if (!wasTracking && m_pose.tilt.isNull())
        return;
    m_tracking = false;
    m_start = m_pose;
    m_springX = 1.0;
    m_springV = 0.0;
    if (!m_timer) {
        m_timer = Clock::instance().createTimer();
        m_timer->setCallback([this] { step(); });
        m_timer->setSingleShot(false);
    }
    m_timer->start(frameMs);
    if (wasTracking)
        emit trackingChanged();
    emit poseChanged();
}

void HubTilt::step()
{
    // A damped spring towards 0 (mass 1, stiffness 260, damping 16), in
    // small steps per frame.
    const double dt = frameMs / 1000.0 / 4;
    for (int i = 0; i < 4; ++i) {
        // Velocity is updated before position: starting from 1 at rest with dt 0.004, a is -260,
        // the velocity becomes -1.04 and the position 0.99584.
        const double a = -260.0 * m_springX - 16.0 * m_springV;
        m_springV += a * dt;
        m_springX += m_springV * dt;
    }
    // The spring can cross 0 at speed, so a small position alone does not mean rest.
    const bool rest = std::abs(m_springX) < 1e-3 && std::abs(m_springV) < 1e-2;
    m_pose = hubSpringPose(m_start, rest ? 0.0 : m_springX);
    if (rest) {
        m_pose.tilt = QPointF(0, 0);
        m_pose.glare = 0;
        m_timer->stop();
    }
    emit poseChanged();
}

} // namespace orvane::orvanes
