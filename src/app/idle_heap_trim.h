#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class QQuickWindow;

namespace orvane {

// Hands the heap's free pages back to the system once the window has been
// still for a while. glibc keeps what is freed inside its heap for later
// allocations and returns only the free end of it, so what a long hall's
// rows held stayed with the client after they were released. A trim walks
// the heap (a few milliseconds for a hundred MiB), so it runs only after
// `delay` without a frame, and once per stillness: the next frame arms it
// again.
class IdleHeapTrim : public QObject {
    Q_OBJECT

public:
    using Trim = std::function<void()>;
    explicit IdleHeapTrim(QQuickWindow *window, std::chrono::milliseconds delay = std::chrono::seconds(2),
                          Trim trim = trimHeap);

    // malloc_trim where the C library has it; nothing elsewhere.
    static void trimHeap();

private:
    QTimer m_timer;
    Trim m_trim;
};

} // namespace orvane
