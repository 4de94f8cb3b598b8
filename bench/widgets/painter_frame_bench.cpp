// Ten mascots acting and forty aura rings turning in one 120 Hz frame
// (8.3 ms) at pixel ratio 2, painted the way the scene graph's image
// textures are; the mascots both through the earlier path (every shape
// filled by QPainter) and through the current painter, in the same run.
// Then a list of fifty avatars scrolling in a real window (run it under
// xvfb-run with QT_QPA_PLATFORM=xcb): the intervals between swapped frames
// and the time each frame takes to render, as p50 and p99.
#include "shared/design/app_v2_palette.h"
#include "shared/design/sprite/sprite_painter.h"
#include "shared/widgets/aura_ring/pro_aura_clock.h"
#include "shared/widgets/aura_ring/pro_aura_ring_painter.h"
#include "shared/widgets/aura_ring/pro_ring_preset.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include "support/frame_fixtures.h"
#include "support/frame_timing.h"
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace orvane;

using bench::kFrameBudgetSeconds;
using bench::setBudgetShare;

struct Ring {
    ProAuraRingPainter painter;
    qreal size = 0;
    QImage texture;
};

std::vector<Ring> fortyRings(qreal dpr)
{
    const qreal sizes[] = {28, 36, 40, 56, 96};
    std::vector<Ring> rings;
    for (int i = 0; i < 40; ++i) {
        Ring r;
        r.size = sizes[i % 5];
        r.painter.preset = &ProRingPresetSpec::all()[size_t(i % 6)];
        r.painter.metrics = ProAuraMetrics::forSize(r.size);
        r.painter.sparkles = r.size >= 34;
        const int side = int(std::ceil(r.size * dpr));
        r.texture = QImage(QSize(side, side), QImage::Format_ARGB32_Premultiplied);
        r.texture.setDevicePixelRatio(dpr);
        rings.push_back(std::move(r));
    }
    return rings;
}

// The earlier painter: every shape of the frame filled or stroked by QPainter.
void paintMascotThroughQPainter(QPainter &p, const SpriteFrameInput &in, const SpriteColors &colors)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform base = p.transform();
    for (const auto &s : SpritePainter::compose(bench::kMascotSize, in, colors)) {
        p.setTransform(s.transform * base);
        if (s.stroked())
            p.strokePath(s.path, s.pen);
        else
            p.fillPath(s.path, s.brush);
    }
    p.restore();
}

enum class MascotPath { qpainterFills = 0, current = 1, none = 2 };

struct Scene {
    SpriteColors colors = SpriteColors::fromPalette(AppV2Palette::light());
    std::vector<SpriteFrameInput> frames = bench::tenActingMascots();
    std::vector<QImage> mascots;
    std::vector<Ring> rings;
    qint64 elapsedMs = 0;

    explicit Scene(qreal dpr) : rings(fortyRings(dpr))
    {
        for (std::size_t i = 0; i < frames.size(); ++i)
            mascots.push_back(bench::mascotTarget(dpr));
    }

    void paintMascots(MascotPath path)
    {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            frames[i].action = std::fmod(frames[i].action + 0.005, 1.0);
            mascots[i].fill(Qt::transparent);
            QPainter p(&mascots[i]);
            if (path == MascotPath::qpainterFills)
                paintMascotThroughQPainter(p, frames[i], colors);
            else
                SpritePainter::paint(p, bench::kMascotSize, frames[i], colors);
        }
    }

    void paintRings()
    {
        elapsedMs += 8;
        const qreal phase = ProAuraClock::phaseAt(elapsedMs);
        for (Ring &r : rings) {
            r.painter.phase = phase;
            r.texture.fill(Qt::transparent);
            QPainter p(&r.texture);
            r.painter.paint(p, {r.size, r.size});
        }
    }
};

// Arg 0: mascots through QPainter fills (before), 1: the current painter, 2: rings alone.
void BM_TenMascotsFortyRingsFrame(benchmark::State &state)
{
    const auto path = MascotPath(state.range(0));
    Scene scene(2);
    for (auto _ : state) {
        if (path != MascotPath::none)
            scene.paintMascots(path);
        scene.paintRings();
        benchmark::DoNotOptimize(scene.mascots.front().constBits());
        benchmark::DoNotOptimize(scene.rings.front().texture.constBits());
    }
    setBudgetShare(state);
    state.SetLabel(path == MascotPath::qpainterFills ? "before: QPainter fills"
                   : path == MascotPath::current     ? "current painters"
                                                     : "rings alone");
}
BENCHMARK(BM_TenMascotsFortyRingsFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The mascots alone, before and now, to give their own ratio.
void BM_TenMascotsFrame(benchmark::State &state)
{
    const auto path = MascotPath(state.range(0));
    Scene scene(2);
    for (auto _ : state) {
        scene.paintMascots(path);
        benchmark::DoNotOptimize(scene.mascots.front().constBits());
    }
    setBudgetShare(state);
    state.SetLabel(path == MascotPath::qpainterFills ? "before: QPainter fills" : "current painter");
}
BENCHMARK(BM_TenMascotsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Fifty rows, each with an avatar (every other one in an aura ring), every
// fifth with the bot status avatar and every tenth with a mascot, scrolled
// up and down for a few seconds.
constexpr auto kListQml = R"(
import QtQuick
import Orvane.Design
import Orvane.Widgets
ListView {
    id: list
    width: 420; height: 640
    model: 50
    delegate: Row {
        required property int index
        height: 64; spacing: 12
        UserAvatar {
            size: 48
            name: "成员" + index
            aura: index % 2 === 0
            auraPreset: ["prism", "tide", "solar", "berry", "emerald", "amethyst"][index % 6]
        }
        BotStatusAvatar { visible: index % 5 === 0; size: 48; name: "助手" + index; showStatus: true; live: true }
        OrvaneSprite { visible: index % 10 === 0; size: 48; mood: "happy"; loop: true }
        Text { text: "第 " + index + " 行"; textFormat: Text.PlainText }
    }
    NumberAnimation on contentY {
        from: 0; to: 50 * 64 - 640; duration: 1500
        loops: Animation.Infinite; easing.type: Easing.InOutQuad
    }
}
)";

void BM_FiftyAvatarListScroll(benchmark::State &state)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("needs a window system: run under xvfb-run with QT_QPA_PLATFORM=xcb");
        return;
    }
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    const std::unique_ptr<QQuickItem> root =
        bench::createItem(engine, kListQml, QStringLiteral("qrc:/painter-frame-bench/AvatarList.qml"), state);
    if (!root)
        return;
    QQuickItem *list = root.get();
    QQuickWindow window;
    window.resize(420, 640);
    list->setParentItem(window.contentItem());

    bench::FrameRecorder frames(window);
    frames.start();
    window.show();
    for (auto _ : state) {
        QElapsedTimer run;
        run.start();
        while (run.elapsed() < 6000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    window.hide();
    // The first frames load the module and fill the caches.
    frames.report(state, 30);
    state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(BM_FiftyAvatarListScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orvane::bench::runBenchmarks(
        argc, argv, "painter_frame_bench",
        {.targets = {{"BM_TenMascotsFortyRingsFrame/1", "", 8.3, orvane::bench::Better::lower},
                     {"BM_TenMascotsFrame/1", "", 8.3, orvane::bench::Better::lower},
                     {"BM_FiftyAvatarListScroll", "interval_p99_ms", 16.7, orvane::bench::Better::lower}}});
}
