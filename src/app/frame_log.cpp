#include "app/frame_log.h"

#include "shared/design/motion/running_objects.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <chrono>
#include <cstdio>

namespace orvane {

void installFrameLog(QQuickWindow *window)
{
    if (!window || !qEnvironmentVariableIsSet("ORVANE_FRAME_LOG"))
        return;
    // Direct: the mark is taken on the render thread as the frame is swapped.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
            std::fprintf(stderr, "orvane-frame %lld\n", static_cast<long long>(ns));
            std::fflush(stderr);
        },
        Qt::DirectConnection);
    // ORVANE_FRAME_LOG=running also lists, at most once a second of frames,
    // what runs in the window: what keeps asking for frames.
    if (qEnvironmentVariable("ORVANE_FRAME_LOG") != QLatin1String("running"))
        return;
    auto *since = new QElapsedTimer;
    QObject::connect(window, &QObject::destroyed, [since] { delete since; });
    QPointer<QQuickWindow> target(window);
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [target, since] {
        if (!target || (since->isValid() && since->elapsed() < 1000))
            return;
        since->start();
        for (const QString &line : runningObjects(target->contentItem()))
            std::fprintf(stderr, "orvane-frame-running %s\n", qPrintable(line));
        std::fflush(stderr);
    });
}

} // namespace orvane
