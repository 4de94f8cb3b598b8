#pragma once

// Dragging a message row to the left to quote it: the row follows the finger
// up to 64 px, arms there, moves on only against a resistance of 0.45 and
// never beyond 96 px; releasing while armed replies. The view feeds the
// drag's horizontal steps and animates the spring back from offsetAtRelease.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

class ChatSwipeToReply : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY offsetChanged FINAL)
    Q_PROPERTY(bool armed READ armed NOTIFY armedChanged FINAL)
    Q_PROPERTY(double offsetAtRelease READ offsetAtRelease NOTIFY released FINAL)

public:
    static constexpr double kArmDistance = 64;
    static constexpr double kArmedFrom = -63.5;
    static constexpr double kResistance = 0.45;
    static constexpr double kMaxShown = 96;
    static constexpr double kMaxRaw = 96 * 1.6;

    using QObject::QObject;

    double offset() const { return m_offset; }
    // The spring back sets it frame by frame.
    void setOffset(double offset);
    double progress() const;
    bool armed() const { return m_armed; }
    double offsetAtRelease() const { return m_offsetAtRelease; }

    // One drag step of dx px (negative to the left).
    Q_INVOKABLE void update(double dx);
    // The drag ended or was cancelled: answers whether it replies (once).
    Q_INVOKABLE bool end();

signals:
    void offsetChanged();
    void armedChanged();
    // The drag crossed the arming distance (a haptic tick).
    void armedTick();
    void released();

private:
    double m_offset = 0;
    double m_offsetAtRelease = 0;
    bool m_armed = false;
};

} // namespace orvane::chat
