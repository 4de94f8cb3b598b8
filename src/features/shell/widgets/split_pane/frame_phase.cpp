/*
 * Holds callbacks back while a window builds a frame: afterAnimating opens the phase, and a queued
 * call closes it and runs them in order.
 */
#include "features/shell/widgets/split_pane/frame_phase.h"

namespace orvane::shell {

WindowFramePhase::WindowFramePhase(QQuickWindow *window, QObject *parent) : QObject(parent), m_window(window)
{
    if (window)
        connect(window, &QQuickWindow::afterAnimating, this, &WindowFramePhase::frameBegins);
}

void WindowFramePhase::afterFrame(std::function<void()> fn)
{
    if (!m_inFrame) {
        fn();
        return;
    }
    m_pending.push_back(std::move(fn));
}

void WindowFramePhase::frameBegins()
{
    if (m_inFrame)
        return;
    m_inFrame = true;
    QMetaObject::invokeMethod(this, &WindowFramePhase::frameEnds, Qt::QueuedConnection);
}

void WindowFramePhase::frameEnds()
{
    m_inFrame = false;
    // The list is emptied first, so a callback that calls afterFrame cannot alter the one being
    // walked.
    auto pending = std::exchange(m_pending, {});
    for (auto &fn : pending)
        fn();
}

} // namespace orvane::shell
