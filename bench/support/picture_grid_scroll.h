#pragma once

// What the picture-grid scroll benchmarks share: an Xvfb display of their
// own, pictures written to files, and one pass of a grid scrolled down and
// back in a real window with each frame timed on its own (from the scroll
// step or the update request that starts it to the swap that ends it), the
// intervals between swaps beside them. main() runs the benchmarks through
// runOnOwnDisplay, with the basic render loop and no vsync wait.
#include "features/attachments/presentation/thumbnails/attachment_picture.h"
#include "support/bench_main.h"
#include "support/frame_timing.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace orvane::bench {

// ---- the display -----------------------------------------------------------

// An Xvfb server of our own, found a free display by -displayfd.
class OwnXvfb {
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                      "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            m_pid = 0;
            return false;
        }
        std::string display;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        close(fds[0]);
        if (display.empty()) {
            stop();
            return false;
        }
        m_display = ":" + display;
        return true;
    }
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }
    ~OwnXvfb() { stop(); }
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// ---- the files -------------------------------------------------------------

inline QImage pictureOf(int i, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor::fromHsv((i * 37) % 360, 90, 235));
    sky.setColorAt(1, QColor::fromHsv((i * 37 + 140) % 360, 160, 120));
    p.fillRect(image.rect(), sky);
    for (int k = 0; k < 24; ++k) {
        const int x = (k * 7919 + i * 104729) % size.width();
        const int y = (k * 6007 + i * 7561) % size.height();
        const int r = size.width() / 24 + (k * 13 + i) % (size.width() / 10);
        p.setBrush(QColor::fromHsv((i * 11 + k * 29) % 360, 180, 200, 170));
        p.setPen(QPen(QColor(255, 255, 255, 120), size.width() / 200.0));
        p.drawEllipse(QPoint(x, y), r, r);
    }
    QFont font;
    font.setPixelSize(size.height() / 10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("现场照片 %1").arg(i));
    return image;
}

// `count` files in `dir`, copies of `distinct` pictures, half of them JPEG
// photos and half PNG screenshots; their paths in grid order.
inline QStringList writePictures(const QString &dir, int count, int distinct)
{
    std::vector<QByteArray> sources;
    for (int i = 0; i < distinct; ++i) {
        const bool photo = i % 2 == 0;
        const QString path = dir + QStringLiteral("/source-%1.%2").arg(i).arg(photo ? "jpg" : "png");
        pictureOf(i, photo ? QSize(1600, 1200) : QSize(800, 600)).save(path, photo ? "JPEG" : "PNG", photo ? 85 : -1);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        sources.push_back(f.readAll());
    }
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const int s = i % distinct;
        const QString path =
            dir + QStringLiteral("/att-%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(s % 2 ? "png" : "jpg");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(sources[std::size_t(s)]) != sources[std::size_t(s)].size())
            return {};
        paths.append(path);
    }
    return paths;
}

// ---- one pass --------------------------------------------------------------

struct GridScrollSetup {
    int windowWidth = 480;
    int windowHeight = 800;
    double speed = 1200; // px per second
    QUrl url;            // the grid's address, for its imports and errors
};

// The frames of scroll passes over one grid, pooled.
struct GridScrollSamples {
    std::vector<double> frames, wayDown, intervals;
    int cells = 0, ready = 0; // pictures held at the end of the last pass, and how many were decoded
    const char *api = "";
};
// Counts the update requests the window receives (the start of a frame
// that nothing in the scroll step asked for, such as a decoded picture).
class FrameStarts : public QObject {
public:
    explicit FrameStarts(std::function<void()> onRequest) : m_onRequest(std::move(onRequest)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            m_onRequest();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onRequest;
};

inline void processFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The pictures of the cells the grid holds now, and how many are decoded.
inline void countPictures(QQuickItem *item, int &total, int &ready)
{
    if (auto *p = qobject_cast<AttachmentPicture *>(item)) {
        ++total;
        ready += p->status() == AttachmentPicture::Status::ready;
    }
    for (QQuickItem *child : item->childItems())
        countPictures(child, total, ready);
}

// One pass down the grid and back at `setup.speed`; an error text when it
// could not run. The grid's root takes the picture paths as `paths`.
inline std::string scrollGridOnce(const char *qml, const GridScrollSetup &setup, const QStringList &paths,
                                  GridScrollSamples &out)
{
    AttachmentPicture::clearCache();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(qml, setup.url);
    if (!component.isReady())
        return component.errorString().toStdString();
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{QStringLiteral("paths"), QVariant(paths)}}));
    auto *grid = qobject_cast<QQuickItem *>(root.get());
    if (!grid)
        return "the grid did not load";
    QQuickWindow window;
    window.resize(setup.windowWidth, setup.windowHeight);
    window.setColor(Qt::white);
    grid->setParentItem(window.contentItem());
    window.show();
    QElapsedTimer exposed;
    exposed.start();
    while (!window.isExposed() && exposed.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!window.isExposed())
        return "the window was not shown";
    processFor(1000); // the first screen decoded and drawn

    const double end = grid->property("contentHeight").toDouble() - setup.windowHeight;
    const double downMs = end / setup.speed * 1000;
    QElapsedTimer clock;
    qint64 frameStart = -1, lastSwap = -1;
    bool scrolling = true;
    FrameStarts starts([&] {
        if (scrolling && frameStart < 0)
            frameStart = clock.nsecsElapsed();
    });
    window.installEventFilter(&starts);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (!scrolling || frameStart < 0)
            return;
        const qint64 now = clock.nsecsElapsed();
        const double ms = double(now - frameStart) / 1e6;
        out.frames.push_back(ms);
        if (double(now) / 1e6 < downMs)
            out.wayDown.push_back(ms);
        if (lastSwap >= 0)
            out.intervals.push_back(double(now - lastSwap) / 1e6);
        lastSwap = now;
        frameStart = -1;
    });
    QTimer step;
    step.setTimerType(Qt::PreciseTimer);
    step.setInterval(16);
    QObject::connect(&step, &QTimer::timeout, &window, [&] {
        const double t = double(clock.nsecsElapsed()) / 1e6;
        if (t >= 2 * downMs) {
            scrolling = false;
            step.stop();
            return;
        }
        if (frameStart < 0)
            frameStart = clock.nsecsElapsed();
        // Down at a steady speed, then back up.
        const double y = t < downMs ? t / downMs * end : (2 - t / downMs) * end;
        grid->setProperty("contentY", y);
    });
    clock.start();
    step.start();
    while (scrolling)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    processFor(500);
    out.cells = out.ready = 0;
    countPictures(grid, out.cells, out.ready);
    const QSGRendererInterface::GraphicsApi api =
        window.rendererInterface() ? window.rendererInterface()->graphicsApi() : QSGRendererInterface::Unknown;
    out.api = api == QSGRendererInterface::Software ? "software"
              : api == QSGRendererInterface::OpenGL ? "opengl"
                                                    : "other";
    window.removeEventFilter(&starts);
    window.hide();
    return {};
}

inline void setScrollCounters(benchmark::State &state, const std::string &prefix, const GridScrollSamples &s)
{
    state.counters[prefix + "_frames"] = double(s.frames.size());
    state.counters[prefix + "_p50_ms"] = percentile(s.frames, 0.5);
    state.counters[prefix + "_p99_ms"] = percentile(s.frames, 0.99);
    state.counters[prefix + "_max_ms"] = s.frames.empty() ? 0 : *std::max_element(s.frames.begin(), s.frames.end());
    state.counters[prefix + "_interval_p99_ms"] = percentile(s.intervals, 0.99);
}

// The picture grid and a reference grid scrolled in turn, `rounds` passes of
// each, so that whatever else the machine does weighs on both alike; then the
// counters of both (the reference's under referenceName) and the ratio of
// their p99 frames. The benchmark is skipped without a window system, without
// all expectedPictures pictures, or when a pass fails.
inline void scrollGridAgainstReference(benchmark::State &state, const char *pictureGrid, const char *referenceGrid,
                                       const std::string &referenceName, const GridScrollSetup &setup,
                                       const QStringList &paths, int expectedPictures, int rounds,
                                       GridScrollSamples &pictures, GridScrollSamples &reference)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs a window system (Xvfb was not found)");
        return;
    }
    if (paths.size() != expectedPictures) {
        state.SkipWithError("could not write the pictures");
        return;
    }
    static std::string error;
    for (auto _ : state) {
        for (int round = 0; round < rounds && error.empty(); ++round) {
            error = scrollGridOnce(pictureGrid, setup, paths, pictures);
            if (error.empty())
                error = scrollGridOnce(referenceGrid, setup, paths, reference);
        }
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    setScrollCounters(state, "pictures", pictures);
    state.counters["pictures_way_down_p99_ms"] = percentile(pictures.wayDown, 0.99);
    if (pictures.cells > 0)
        state.counters["pictures_decoded"] = double(pictures.ready) / pictures.cells;
    setScrollCounters(state, referenceName, reference);
    const double referenceP99 = percentile(reference.frames, 0.99);
    state.counters["p99_ratio"] = referenceP99 > 0 ? percentile(pictures.frames, 0.99) / referenceP99 : 0;
    state.SetLabel(pictures.api);
}

// What a pair's summary says: the picture grid's line, the reference's and
// their ratios, and the two figures.
struct GridPairSummary {
    const char *pictures;      // "2000 <pictures> scrolled at …"
    const char *referenceLine; // "<referenceLine>: frame p50 …"
    const char *ratioLine;     // "<ratioLine>: p50 …x, p99 …x"
    const char *p99Figure;     // the picture grid's p99
    const char *ratioFigure;   // its p99 over the reference's
    int count = 0;
    double speed = 0;
    int rounds = 0;
    double budgetMs = 0;
};

inline void printGridPairSummary(Figures &figures, const GridPairSummary &say, const GridScrollSamples &pictures,
                                 const GridScrollSamples &reference)
{
    if (pictures.frames.empty() || reference.frames.empty())
        return;
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const auto worst = [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); };
    const double p50 = percentile(pictures.frames, 0.5), p99 = percentile(pictures.frames, 0.99);
    const double r50 = percentile(reference.frames, 0.5), r99 = percentile(reference.frames, 0.99);
    std::printf("%d %s scrolled at %.0f px/s (%d passes, %s): frame p50 %.2f ms, p99 %.2f ms (way down %.2f ms), "
                "worst %.2f ms (target: p99 < %.1f ms)\n",
                say.count, say.pictures, say.speed, say.rounds, pictures.api, p50, p99,
                percentile(pictures.wayDown, 0.99), worst(pictures.frames), say.budgetMs);
    std::printf("%s: frame p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n", say.referenceLine, r50, r99,
                worst(reference.frames));
    std::printf("%s: p50 %.2fx, p99 %.2fx\n", say.ratioLine, ratio(p50, r50), ratio(p99, r99));
    figures.lower(say.p99Figure, p99, "ms", say.budgetMs);
    figures.lower(say.ratioFigure, ratio(p99, r99), "x");
}

// Runs the benchmarks on an Xvfb display of their own (unless QT_QPA_PLATFORM
// is xcb with a DISPLAY), each frame rendered on this thread as soon as it is
// asked for.
inline int runOnOwnDisplay(int argc, char **argv, const char *name, const Options &options)
{
    std::optional<OwnXvfb> xvfb;
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY")) {
        xvfb.emplace();
        if (xvfb->start()) {
            qputenv("DISPLAY", QByteArray::fromStdString(xvfb->display()));
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else {
            std::fprintf(stderr, "Xvfb did not start: the scroll is skipped\n");
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);

    int status = 0;
    {
        QGuiApplication app(argc, argv);
        status = runBenchmarks(argc, argv, name, options);
    }
    if (xvfb)
        xvfb->stop();
    return status;
}

} // namespace orvane::bench
