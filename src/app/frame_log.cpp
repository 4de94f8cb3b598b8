#include "app/frame_log.h"

#include "core/providers/provider_container.h"
#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "shared/design/motion/running_objects.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <chrono>
#include <cstdio>

namespace orvane {

namespace {

long long monotonicNs()
{
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

class QmlLoadLog : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type == QmlFile) {
            std::fprintf(stderr, "orvane-qml-load %s\n", url.path().toUtf8().constData());
            std::fflush(stderr);
        }
        return url;
    }
};

} // namespace

void installQmlLoadLog(QQmlEngine &engine)
{
    if (!qEnvironmentVariableIsSet("ORVANE_QML_LOAD_LOG"))
        return;
    static QmlLoadLog log; // static: it outlives the engine that asks it
    engine.addUrlInterceptor(&log);
}

std::shared_ptr<void> installHostStateLog(ProviderContainer &container)
{
    if (!qEnvironmentVariableIsSet("ORVANE_HOST_STATE_LOG"))
        return {};
    using Subscription = decltype(container.listen(localhosts::desktopLocalHostProvider, {}));
    return std::make_shared<Subscription>(
        container.listen(localhosts::desktopLocalHostProvider, [](const localhosts::DesktopLocalHostRuntimeState &) {
            std::fprintf(stderr, "orvane-host-state %lld\n", monotonicNs());
            std::fflush(stderr);
        }));
}

void installFrameLog(QQuickWindow *window)
{
    if (!window || !qEnvironmentVariableIsSet("ORVANE_FRAME_LOG"))
        return;
    // Direct: the mark is taken on the render thread as the frame is swapped.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::fprintf(stderr, "orvane-frame %lld\n", monotonicNs());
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
