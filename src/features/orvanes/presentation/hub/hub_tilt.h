#pragma once

#include "features/orvanes/application/hub/hub_rules.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane {
class ClockTimer;
}

namespace orvane::orvanes {

// The hero card's tilt: pointer events in, tilt and glare out. A drag tilts
// the card towards the pointer once it has moved 6 px (a mostly vertical drag
// is a scroll and is let go); on release a spring (mass 1, stiffness 260,
// damping 16) swings it back. Nothing happens while decorative motion is off.
class HubTilt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double tiltX READ tiltX NOTIFY poseChanged FINAL)
    Q_PROPERTY(double tiltY READ tiltY NOTIFY poseChanged FINAL)
    Q_PROPERTY(double glare READ glare NOTIFY poseChanged FINAL)
    Q_PROPERTY(double glareX READ glareX NOTIFY poseChanged FINAL)
    Q_PROPERTY(double glareY READ glareY NOTIFY poseChanged FINAL)
    Q_PROPERTY(bool tracking READ tracking NOTIFY trackingChanged FINAL)

public:
    static constexpr int frameMs = 16;

    explicit HubTilt(QObject *parent = nullptr);
    ~HubTilt() override;

    double tiltX() const { return m_pose.tilt.x(); }
    double tiltY() const { return m_pose.tilt.y(); }
    double glare() const { return m_pose.glare; }
    double glareX() const { return m_pose.glareCentre.x(); }
    double glareY() const { return m_pose.glareCentre.y(); }
    bool tracking() const { return m_tracking; }

    Q_INVOKABLE void press(double x, double y, bool motionAllowed);
    Q_INVOKABLE void move(double x, double y, double width, double height);
    Q_INVOKABLE void release();

signals:
    // Every frame of a drag or of the spring back.
    void poseChanged();
    void trackingChanged();
    // Tracking began (the page gives a selection haptic).
    void trackingStarted();

private:
    void step();

    TiltPose m_pose{QPointF(0, 0), QPointF(0.5, 0.5), 0};
    TiltPose m_start;
    std::optional<QPointF> m_down;
    bool m_tracking = false;
    double m_springX = 0;
    double m_springV = 0;
    std::unique_ptr<ClockTimer> m_timer;
};

// The hub's small rules for its QML: the avatar's bounce and the code pill's text.
class PersonalHubRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE double bounceScale(double value) const { return hubBounceScale(value); }
    Q_INVOKABLE QString userCodeText(const QString &code, bool copied) const { return hubUserCodeText(code, copied); }
};

} // namespace orvane::orvanes
