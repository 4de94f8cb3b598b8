// What the chat's emoji and wallpaper cost: one emoji frame at the grid's
// 34 px and the sticker's 120 px, ten emoji playing at 60 fps as a share of
// one core (CPU time over wall time), and the wallpaper's bitmap of a phone
// room (the doodle pattern laid out and stroked at 390 × 844) at ratio 2 and
// 3 against a cache hit, and the peak memory each of them adds.
#include "features/chat/application/visuals/backdrop_tile_cache.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <rlottie.h>

#include "support/bench_main.h"
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace orvane::chat;

std::unique_ptr<rlottie::Animation> loadEmoji(const char *name)
{
    QFile file(QStringLiteral(":/assets/emoji/%1.json").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return rlottie::Animation::loadFromData(file.readAll().toStdString(), name, "", false);
}

void render(rlottie::Animation &animation, QImage &image, size_t frame)
{
    image.fill(Qt::transparent);
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(image.width()), size_t(image.height()),
                             size_t(image.bytesPerLine()));
    animation.renderSync(frame, surface);
}

double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The peak resident growth of one benchmark: the process's peak is set back
// to what it holds now (Linux's clear_refs), so what the loader mapped and
// earlier benchmarks touched does not count.
class PeakGrowth {
public:
    PeakGrowth()
    {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5");
        m_start = statusMiB("VmRSS");
    }
    double mib() const { return std::max(0.0, statusMiB("VmHWM") - m_start); }

private:
    double m_start = 0;
};

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void BM_EmojiFrame(benchmark::State &state)
{
    auto animation = loadEmoji("partyPopper");
    if (!animation) {
        state.SkipWithError("the emoji animations are missing");
        return;
    }
    const int px = int(state.range(0));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    size_t frame = 0;
    const size_t frames = animation->totalFrame();
    for (auto _ : state) {
        render(*animation, image, frame);
        frame = (frame + 1) % frames;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_EmojiFrame)->Arg(34)->Arg(120)->Unit(benchmark::kMillisecond);

// Ten reaction-sized emoji (34 px at ratio 2) playing for one second at 60
// frames a second, each frame painted as the view paints it.
void BM_TenEmojiPlaying(benchmark::State &state)
{
    std::vector<std::unique_ptr<rlottie::Animation>> playing;
    for (const char *name :
         {"redHeart", "thumbsUp", "joy", "fire", "clap", "partyPopper", "rocket", "eyes", "wave", "trophy"})
        playing.push_back(loadEmoji(name));
    for (const auto &a : playing) {
        if (!a) {
            state.SkipWithError("the emoji animations are missing");
            return;
        }
    }
    QImage image(68, 68, QImage::Format_ARGB32_Premultiplied);
    double share = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu0 = processCpuSeconds();
        for (int tick = 0; tick < 60; ++tick) {
            for (auto &a : playing)
                render(*a, image, size_t(tick) % a->totalFrame());
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667 * (tick + 1)));
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        share = (processCpuSeconds() - cpu0) / wall;
    }
    state.counters["cpu_share"] = share;
}
BENCHMARK(BM_TenEmojiPlaying)->Iterations(3)->Unit(benchmark::kMillisecond);

const QSizeF kRoom(390, 844);

void BM_BackdropBitmap(benchmark::State &state)
{
    const double ratio = double(state.range(0));
    const QColor ink(0xB1, 0xC6, 0xF2);
    const PeakGrowth peak;
    for (auto _ : state) {
        QImage bitmap = BackdropTileCache::raster(kRoom, ratio, ink);
        benchmark::DoNotOptimize(bitmap.constBits());
        state.counters["image_MiB"] = double(bitmap.sizeInBytes()) / (1024.0 * 1024.0);
    }
    state.counters["peak_growth_MiB"] = peak.mib();
}
BENCHMARK(BM_BackdropBitmap)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_BackdropCacheHit(benchmark::State &state)
{
    auto &cache = BackdropTileCache::instance();
    const QColor ink(0xB1, 0xC6, 0xF2);
    cache.obtain(kRoom, 2, ink);
    const int before = cache.rasterCount();
    for (auto _ : state) {
        QImage bitmap = cache.obtain(kRoom, 2, ink);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
    state.counters["rasters"] = cache.rasterCount() - before;
}
BENCHMARK(BM_BackdropCacheHit)->Unit(benchmark::kMicrosecond);

void printSummary(const orvane::bench::FigureReporter &reporter, orvane::bench::Figures &figures)
{
    const auto *hit = reporter.find("BM_BackdropCacheHit");
    for (const char *ratio : {"2", "3"}) {
        const auto *bitmap = reporter.find(std::string("BM_BackdropBitmap/") + ratio);
        // Both in microseconds: the bitmap's time is in milliseconds.
        if (bitmap && hit && hit->time > 0)
            figures.higher(std::string("chat_emoji_bench/backdrop_raster_over_hit_ratio/") + ratio,
                           bitmap->time * 1000 / hit->time, "x");
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Q_INIT_RESOURCE(emoji_assets);
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(argc, argv, "chat_emoji_bench",
                                        {.targets = {{"BM_EmojiFrame", "", 0.5, Better::lower},
                                                     {"BM_TenEmojiPlaying", "cpu_share", 0.15, Better::lower},
                                                     {"BM_BackdropBitmap", "", 5, Better::lower},
                                                     {"BM_BackdropCacheHit", "", 10, Better::lower},
                                                     {"BM_BackdropCacheHit", "rasters", 0, Better::lower}},
                                         .summary = printSummary});
}
