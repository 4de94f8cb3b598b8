// A cache category's grid of 2,000 pictures scrolled in a real window
// (target: frame p99 under 16 ms).
//
// 2,000 tiles 128 px square and 6 px apart, each the local file as its cover
// decoded at 256 px wide off the interface thread by AttachmentPicture, as
// the cache page shows them: real JPEG photos (1600 x 1200) and PNG
// screenshots (800 x 600) written at start. The grid is scrolled at a steady
// 4,000 px/s to the end and back. Reference in the same run: the same grid
// whose pictures are decoded on the interface thread (an Image at 256 px,
// not asynchronous, not cached), the naive way. The two grids take turns,
// one pass each.
//
// The window is shown on an Xvfb display the benchmark starts itself (or on
// $DISPLAY when QT_QPA_PLATFORM=xcb is set), rendered by the basic render
// loop without vsync so that each frame's own cost is measured.
#include "features/attachments/presentation/thumbnails/attachment_picture.h"
#include "support/bench_main.h"
#include "support/frame_timing.h"

#include <QColor>
#include <QDir>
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
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace orvane;
using orvane::bench::percentile;

constexpr int kThumbnails = 2000;
constexpr int kDistinctPictures = 50;
constexpr double kScrollSpeed = 4000; // px per second: a brisk fling, the whole grid in 22 s
constexpr double kFrameBudgetMs = 16.0;
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 800;
constexpr int kRounds = 1; // passes of each grid, taking turns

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

QImage pictureOf(int i, QSize size)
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

// kThumbnails files in `dir`, copies of kDistinctPictures pictures, half of
// them JPEG photos and half PNG screenshots; their paths in grid order.
QStringList writePictures(const QString &dir)
{
    std::vector<QByteArray> sources;
    for (int i = 0; i < kDistinctPictures; ++i) {
        const bool photo = i % 2 == 0;
        const QString path = dir + QStringLiteral("/source-%1.%2").arg(i).arg(photo ? "jpg" : "png");
        pictureOf(i, photo ? QSize(1600, 1200) : QSize(800, 600)).save(path, photo ? "JPEG" : "PNG", photo ? 85 : -1);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        sources.push_back(f.readAll());
    }
    QStringList paths;
    for (int i = 0; i < kThumbnails; ++i) {
        const int s = i % kDistinctPictures;
        const QString path =
            dir + QStringLiteral("/att-%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(s % 2 ? "png" : "jpg");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(sources[std::size_t(s)]) != sources[std::size_t(s)].size())
            return {};
        paths.append(path);
    }
    return paths;
}

const QStringList &picturePaths()
{
    static QTemporaryDir dir;
    static const QStringList paths = dir.isValid() ? writePictures(dir.path()) : QStringList{};
    return paths;
}

// ---- the grid --------------------------------------------------------------

// One tile as the cache page draws it: the frame, and the
// picture over it once decoded.
constexpr auto kPictureGrid = R"(
import QtQuick
import Orvane.Attachments
GridView {
    id: grid
    required property var paths
    width: 480; height: 800
    cellWidth: 134; cellHeight: 134
    interactive: false
    model: paths
    delegate: Item {
        id: cell
        required property string modelData
        width: 134; height: 134
        Rectangle {
            width: 128; height: 128; radius: 10
            color: "#eef0f3"
        }
        AttachmentPicture {
            width: 128; height: 128
            radius: 10
            source: cell.modelData
            cacheKey: cell.modelData
            decodeWidth: 256
            visible: status === AttachmentPicture.Status.ready
        }
    }
}
)";

// The same grid decoding each picture on the interface thread as it appears.
constexpr auto kGuiDecodeGrid = R"(
import QtQuick
GridView {
    id: grid
    required property var paths
    width: 480; height: 800
    cellWidth: 134; cellHeight: 134
    interactive: false
    model: paths
    delegate: Item {
        id: cell
        required property string modelData
        width: 134; height: 134
        Rectangle {
            width: 128; height: 128; radius: 10
            color: "#eef0f3"
        }
        Image {
            width: 128; height: 128
            source: "file://" + cell.modelData
            sourceSize.width: 256
            fillMode: Image.PreserveAspectCrop
            asynchronous: false
            cache: false
        }
    }
}
)";

// The frames of scroll passes over one grid, pooled.
struct Samples {
    std::vector<double> frames, wayDown, intervals;
    int cells = 0, ready = 0; // pictures held at the end of the last pass, and how many were decoded
    const char *api = "";
};
Samples g_pictures, g_guiDecode;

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

void processFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The pictures of the cells the grid holds now, and how many are decoded.
void countPictures(QQuickItem *item, int &total, int &ready)
{
    if (auto *p = qobject_cast<AttachmentPicture *>(item)) {
        ++total;
        ready += p->status() == AttachmentPicture::Status::ready;
    }
    for (QQuickItem *child : item->childItems())
        countPictures(child, total, ready);
}

// One pass down the grid and back; an error text when it could not run.
std::string scrollOnce(const char *qml, Samples &out)
{
    AttachmentPicture::clearCache();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/cache-grid-scroll-bench/Grid.qml")));
    if (!component.isReady())
        return component.errorString().toStdString();
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{QStringLiteral("paths"), QVariant(picturePaths())}}));
    auto *grid = qobject_cast<QQuickItem *>(root.get());
    if (!grid)
        return "the grid did not load";
    QQuickWindow window;
    window.resize(kWindowWidth, kWindowHeight);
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

    const double end = grid->property("contentHeight").toDouble() - kWindowHeight;
    const double downMs = end / kScrollSpeed * 1000;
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

void setCounters(benchmark::State &state, const std::string &prefix, const Samples &s)
{
    state.counters[prefix + "_frames"] = double(s.frames.size());
    state.counters[prefix + "_p50_ms"] = percentile(s.frames, 0.5);
    state.counters[prefix + "_p99_ms"] = percentile(s.frames, 0.99);
    state.counters[prefix + "_max_ms"] = s.frames.empty() ? 0 : *std::max_element(s.frames.begin(), s.frames.end());
    state.counters[prefix + "_interval_p99_ms"] = percentile(s.intervals, 0.99);
}

// The two grids take turns, so that whatever else
// the machine does weighs on both alike.
void BM_CacheGridScroll(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs a window system (Xvfb was not found)");
        return;
    }
    if (picturePaths().size() != kThumbnails) {
        state.SkipWithError("could not write the pictures");
        return;
    }
    static std::string error;
    for (auto _ : state) {
        for (int round = 0; round < kRounds && error.empty(); ++round) {
            error = scrollOnce(kPictureGrid, g_pictures);
            if (error.empty())
                error = scrollOnce(kGuiDecodeGrid, g_guiDecode);
        }
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    setCounters(state, "pictures", g_pictures);
    state.counters["pictures_way_down_p99_ms"] = percentile(g_pictures.wayDown, 0.99);
    if (g_pictures.cells > 0)
        state.counters["pictures_decoded"] = double(g_pictures.ready) / g_pictures.cells;
    setCounters(state, "gui_decode", g_guiDecode);
    const double onThread = percentile(g_guiDecode.frames, 0.99);
    state.counters["p99_ratio"] = onThread > 0 ? percentile(g_pictures.frames, 0.99) / onThread : 0;
    state.SetLabel(g_pictures.api);
}
BENCHMARK(BM_CacheGridScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

void printSummary(const orvane::bench::FigureReporter &, orvane::bench::Figures &figures)
{
    if (g_pictures.frames.empty() || g_guiDecode.frames.empty())
        return;
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const auto worst = [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); };
    const double p50 = percentile(g_pictures.frames, 0.5), p99 = percentile(g_pictures.frames, 0.99);
    const double r50 = percentile(g_guiDecode.frames, 0.5), r99 = percentile(g_guiDecode.frames, 0.99);
    std::printf("%d cached pictures scrolled at %.0f px/s (%d passes, %s): frame p50 %.2f ms, p99 %.2f ms (way "
                "down %.2f ms), worst %.2f ms (target: p99 < %.1f ms)\n",
                kThumbnails, kScrollSpeed, kRounds, g_pictures.api, p50, p99, percentile(g_pictures.wayDown, 0.99),
                worst(g_pictures.frames), kFrameBudgetMs);
    std::printf("decoded on the interface thread, same grid: frame p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n", r50, r99,
                worst(g_guiDecode.frames));
    std::printf("off the thread / on the thread: p50 %.2fx, p99 %.2fx\n", ratio(p50, r50), ratio(p99, r99));
    figures.lower("2,000-picture cache grid frame p99", p99, "ms", kFrameBudgetMs);
    figures.lower("cache grid p99, off / on the interface thread", ratio(p99, r99), "x");
}

} // namespace

int main(int argc, char **argv)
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
    // Each frame measured on its own: rendered on this thread as soon as it is asked for, no vsync wait.
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);

    int status = 0;
    {
        QGuiApplication app(argc, argv);
        status = orvane::bench::runBenchmarks(argc, argv, "cache_grid_scroll_bench", {.summary = printSummary});
    }
    if (xvfb)
        xvfb->stop();
    return status;
}
