#include "app/frame_log.h"

#include <QElapsedTimer>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <chrono>
#include <cstdio>

namespace orvane {

namespace {

// What runs below an object: every object whose `running` property is true
// (animations, timers, spinners), by its path of class names and object names.
void listRunning(QObject *o, QStringList &out, const QString &path)
{
    const QMetaObject *m = o->metaObject();
    const QString here = path + QLatin1Char('/') + QString::fromLatin1(m->className()) +
                         (o->objectName().isEmpty() ? QString() : QLatin1Char('#') + o->objectName());
    const int running = m->indexOfProperty("running");
    if (running >= 0 && m->property(running).read(o).toBool())
        out << here;
    for (QObject *c : o->children())
        listRunning(c, out, here);
    if (auto *item = qobject_cast<QQuickItem *>(o)) {
        for (QQuickItem *c : item->childItems()) {
            if (c->parent() != o)
                listRunning(c, out, here);
        }
    }
}

} // namespace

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
        QStringList running;
        listRunning(target->contentItem(), running, QString());
        for (const QString &line : running)
            std::fprintf(stderr, "orvane-frame-running %s\n", qPrintable(line));
        std::fflush(stderr);
    });
}

} // namespace orvane
