// What one move of a finger in the sticker editor's colour field costs: the
// editor writes the new ground, the 124 px preview takes the working sticker
// and paints it at DPR 2 from its kept engraving masks, against painting the
// same sticker with its outline and engraving built and stroked afresh (the
// sticker re-engraved on every move). Flat, as while picking, and tilted
// with the editor's deeper turn.
#include "core/auth/user_profile.h"
#include "features/settings/application/sticker/sticker_editor_controller.h"
#include "features/tickets/presentation/sticker/ticket_sticker.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <memory>

#include "support/bench_main.h"

namespace {

using orvane::settings::StickerEditorController;
using orvane::tickets::TicketStickerItem;

constexpr double kSide = 124;
constexpr double kDpr = 2;
constexpr double kFieldWidth = 320;

struct Preview {
    StickerEditorController editor;
    TicketStickerItem item;
    QImage image{int(kSide * kDpr), int(kSide *kDpr), QImage::Format_ARGB32_Premultiplied};
    int step = 0;

    Preview()
    {
        orvane::UserProfile profile;
        profile.id = QStringLiteral("3f1c2a9e-0b7d-4e52-9a61-5d2c8e7f1b04");
        profile.displayName = QStringLiteral("岚山");
        profile.sticker = boost::json::object{{"glyph", "岚"}, {"shape", 9}, {"border", 6},
                                              {"angle", 35},   {"hue", 200}, {"background", 1}};
        editor.open(profile);
        item.setSize(QSizeF(kSide, kSide));
        item.setDeepTurn(true);
        item.setUserId(editor.userId());
        item.setName(editor.name());
        item.setSticker(editor.draftMap());
        image.setDevicePixelRatio(kDpr);
        editor.pointerDown(false, 1, 10, 20, kFieldWidth);
        // The engraving is built once per shape and border and its mask once
        // per pixel size: the editor has them before the first move.
        paint([this](QPainter &painter) { item.paint(&painter); });
    }
    // The finger moves on: a new ground, taken by the preview.
    void move()
    {
        step = (step + 7) % int(kFieldWidth);
        editor.pointerMove(false, 1, step, 20 + step % 80, kFieldWidth);
        item.setSticker(editor.draftMap());
    }
    template <typename Paint> void paint(Paint paintSticker)
    {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSticker(painter);
    }
};

Preview &preview()
{
    static Preview p;
    return p;
}

void fieldMove(benchmark::State &state, QPointF tilt, bool reengrave)
{
    Preview &p = preview();
    p.item.setTilt(tilt);
    for (auto _ : state) {
        p.move();
        if (reengrave)
            p.paint([&](QPainter &painter) {
                orvane::tickets::paintStickerSealUncached(painter, p.item.style(), p.item.texts(), kSide, tilt,
                                                          orvane::tickets::StickerTurn::editorPreview());
            });
        else
            p.paint([&](QPainter &painter) { p.item.paint(&painter); });
        benchmark::DoNotOptimize(p.image.constBits());
    }
}

void BM_FieldMoveRepaint(benchmark::State &state)
{
    fieldMove(state, {}, false);
}
BENCHMARK(BM_FieldMoveRepaint)->Unit(benchmark::kMillisecond);

void BM_FieldMoveReengrave(benchmark::State &state)
{
    fieldMove(state, {}, true);
}
BENCHMARK(BM_FieldMoveReengrave)->Unit(benchmark::kMillisecond);

const QPointF kTilt(0.55, -0.35);

void BM_FieldMoveRepaintTilted(benchmark::State &state)
{
    fieldMove(state, kTilt, false);
}
BENCHMARK(BM_FieldMoveRepaintTilted)->Unit(benchmark::kMillisecond);

void BM_FieldMoveReengraveTilted(benchmark::State &state)
{
    fieldMove(state, kTilt, true);
}
BENCHMARK(BM_FieldMoveReengraveTilted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "settings_sticker_field_bench",
        {.targets = {{"BM_FieldMoveRepaint", "", 3, Better::lower},
                     {"BM_FieldMoveRepaintTilted", "", 3, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             const auto ratio = [&](const char *naive, const char *fast) {
                 const double f = runs.timeOf(fast);
                 return f > 0 ? runs.timeOf(naive) / f : 0.0;
             };
             figures.lower("sticker_field_move_ms", runs.timeOf("BM_FieldMoveRepaint"), "ms", 3);
             figures.higher("sticker_field_reengrave_over_repaint",
                            ratio("BM_FieldMoveReengrave", "BM_FieldMoveRepaint"), "x", 10);
             figures.lower("sticker_field_move_tilted_ms", runs.timeOf("BM_FieldMoveRepaintTilted"), "ms", 3);
             figures.higher("sticker_field_reengrave_over_repaint_tilted",
                            ratio("BM_FieldMoveReengraveTilted", "BM_FieldMoveRepaintTilted"), "x", 10);
         }});
}
