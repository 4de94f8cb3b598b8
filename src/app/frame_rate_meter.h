#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <deque>

namespace orvane {

// The frame-rate overlay's state: shown while the overlay switch is on, and
// the frames per second over the last second of frames the window reported.
class FrameRateMeter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged FINAL)
    Q_PROPERTY(int fps READ fps NOTIFY fpsChanged FINAL)

public:
    static constexpr qint64 windowMs = 1000;

    explicit FrameRateMeter(QObject *parent = nullptr);
    ~FrameRateMeter() override;

    bool enabled() const { return m_enabled; }
    int fps() const { return m_fps; }

    // One frame was shown (at the clock's monotonic time).
    Q_INVOKABLE void frame();
    // The same at a given monotonic time, in milliseconds.
    void frameAt(qint64 ms);

signals:
    void enabledChanged();
    void fpsChanged();

private:
    bool m_enabled = false;
    int m_fps = 0;
    int m_token = 0;
    std::deque<qint64> m_frames;
};

} // namespace orvane
