#include "app/idle_heap_trim.h"

#include <QQuickWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {

IdleHeapTrim::IdleHeapTrim(QQuickWindow *window, std::chrono::milliseconds delay, Trim trim)
    : QObject(window), m_trim(std::move(trim))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_trim(); });
    // The frame may be swapped on the render thread: the timer is restarted on this one.
    connect(
        window, &QQuickWindow::frameSwapped, this, [this] { m_timer.start(); }, Qt::QueuedConnection);
}

void IdleHeapTrim::trimHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace orvane
