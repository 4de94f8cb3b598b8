#pragma once

#include <QPointer>
#include <QQuickWindow>
#include <functional>
#include <vector>

namespace orvane::shell {

// Whether the window is in the middle of building and laying out a frame,
// and a way to run something once that frame is done. A split pane applies
// changes of its route count through it, so that nothing it publishes
// changes what the frame is laying out.
class FramePhase {
public:
    virtual ~FramePhase() = default;
    virtual bool inFrame() const = 0;
    // Runs fn after the current frame (at once when no frame is under way).
    virtual void afterFrame(std::function<void()> fn) = 0;
};

// The frame phase of a Qt Quick window, seen from the GUI thread: a frame
// begins with the window's animation step and its polish (where layouts
// run) and synchronisation follow in the same turn of the event loop; the
// callbacks run in the next turn.
class WindowFramePhase final : public QObject, public FramePhase {
    Q_OBJECT
public:
    explicit WindowFramePhase(QQuickWindow *window, QObject *parent = nullptr);
    bool inFrame() const override { return m_inFrame; }
    void afterFrame(std::function<void()> fn) override;

private:
    void frameBegins();
    void frameEnds();

    QPointer<QQuickWindow> m_window;
    bool m_inFrame = false;
    std::vector<std::function<void()>> m_pending;
};

} // namespace orvane::shell
