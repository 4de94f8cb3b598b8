// The annotation canvas' frame per pointer sample (target: under 4 ms).
//
// A 12 MP picture (4000 × 3000) with 300 free strokes of 200 points and 20
// mosaic strokes, shown in a 1440 × 900 canvas, while a free stroke is being
// drawn: every iteration adds one sample to it and draws the frame.
// - Cached: the canvas' own paint(), which blits its layer of the picture
//   and the finished items and draws the stroke in progress over it.
// - Everything: DrawImage::paint drawn straight with the canvas' transform,
//   every item again on every sample; the reference in the same run.
// At the identity view, zoomed in (3× about a point) and with a watermark of
// three lines (drawn live, over the stroke). For contrast, a pinch frame: the
// transform changes on every frame, so the layer is drawn every time. The stroke in
// progress is restarted every 200 samples, so it stays the length of the
// finished ones. After each run the cached frame is compared with the direct
// one of the same state; a single differing pixel fails the benchmark.
#include "features/attachments/presentation/annotate/zoomable_annotate_canvas.h"
#include "image_painter/draw_image.h"
#include "image_painter/image_painter_controller.h"
#include "support/bench_main.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

using namespace orvane;
using imagepainter::PaintMode;

constexpr QSize kPicture(4000, 3000);
constexpr QSizeF kView(1440, 900);
constexpr int kStrokes = 300;
constexpr int kMosaics = 20;
constexpr int kPoints = 200;

bool g_mismatch = false;

// A picture with detail everywhere, so that scaling it costs what a photo does.
QImage makePicture()
{
    QImage image(kPicture, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kPicture.width(), kPicture.height());
    gradient.setColorAt(0, QColor(0x26, 0x4b, 0x7a));
    gradient.setColorAt(0.5, QColor(0xc8, 0x9b, 0x3c));
    gradient.setColorAt(1, QColor(0x3a, 0x8e, 0x5f));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(7);
    for (int i = 0; i < 4000; ++i) {
        painter.setPen(QPen(QColor::fromRgb(random.generate()), 1 + random.bounded(6)));
        const QPointF a(random.bounded(kPicture.width()), random.bounded(kPicture.height()));
        painter.drawLine(a, a + QPointF(random.bounded(200) - 100, random.bounded(200) - 100));
    }
    return image;
}

// A random walk of `points` samples, kept inside the picture.
QList<QPointF> walk(QRandomGenerator &random, int points, double step)
{
    QList<QPointF> out;
    QPointF p(random.bounded(kPicture.width()), random.bounded(kPicture.height()));
    double heading = random.bounded(2 * M_PI);
    for (int i = 0; i < points; ++i) {
        out << p;
        heading += (random.generateDouble() - 0.5) * 0.6;
        p += QPointF(std::cos(heading), std::sin(heading)) * step;
        p.setX(std::clamp(p.x(), 0.0, double(kPicture.width())));
        p.setY(std::clamp(p.y(), 0.0, double(kPicture.height())));
    }
    return out;
}

void drawStroke(imagepainter::ImagePainterController &controller, PaintMode mode, const QList<QPointF> &points)
{
    controller.setMode(mode);
    controller.beginStroke(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        controller.updateStroke(points[i]);
    controller.endStroke();
}

struct Scene {
    imagepainter::ImagePainterController controller;
    std::unique_ptr<attachments::ZoomableAnnotateCanvas> canvas;
    QList<QPointF> live;
    qsizetype next = 0;

    Scene()
    {
        const QImage picture = makePicture();
        controller.setImage(picture, imagepainter::buildMosaicImage(picture));
        QRandomGenerator random(42);
        for (int i = 0; i < kStrokes; ++i)
            drawStroke(controller, PaintMode::FreeStyle, walk(random, kPoints, 12));
        for (int i = 0; i < kMosaics; ++i)
            drawStroke(controller, PaintMode::Mosaic, walk(random, 40, 25));
        live = walk(random, kPoints, 12);
        controller.setMode(PaintMode::FreeStyle);
        canvas = std::make_unique<attachments::ZoomableAnnotateCanvas>();
        canvas->setSize(kView);
        canvas->setController(&controller);
        canvas->setImageSize(QSizeF(kPicture));
    }

    void setView(bool zoomed, bool watermark)
    {
        controller.setWatermark(watermark
                                    ? std::optional(imagepainter::WatermarkSpec{{QStringLiteral("岚驿巡检 · 三号楼"),
                                                                                 QStringLiteral("2026-12-30 11:20"),
                                                                                 QStringLiteral("上海市 浦东新区")}})
                                    : std::nullopt);
        QMatrix4x4 zoom;
        if (zoomed) {
            zoom.translate(500, 400);
            zoom.scale(3, 3);
            zoom.translate(-500, -400);
        }
        canvas->setViewTransform(zoom);
    }

    // One more sample of the stroke in progress, which starts again after kPoints.
    void sample()
    {
        if (next % kPoints == 0) {
            controller.cancelStroke();
            controller.beginStroke(live[0]);
        } else {
            controller.updateStroke(live[next % kPoints]);
        }
        ++next;
    }
};

Scene &scene()
{
    static Scene s;
    return s;
}

QImage blankFrame()
{
    QImage frame(kView.toSize(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    return frame;
}

void drawCached(QImage &frame)
{
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    scene().canvas->paint(&painter);
}

void drawEverything(QImage &frame)
{
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setWorldTransform(scene().canvas->contentTransform());
    imagepainter::DrawImage(&scene().controller).paint(painter, scene().canvas->imageSize());
}

// The two paths' frames of the present state must be the same image.
void checkSame(benchmark::State &state)
{
    QImage cached = blankFrame(), direct = blankFrame();
    drawCached(cached);
    drawEverything(direct);
    if (cached != direct) {
        g_mismatch = true;
        state.SkipWithError("the cached frame differs from the direct one");
    }
}

void BM_RedrawCached(benchmark::State &state)
{
    scene().setView(state.range(0) != 0, state.range(1) != 0);
    QImage frame = blankFrame();
    drawCached(frame); // the layer, drawn once per view
    for (auto _ : state) {
        scene().sample();
        drawCached(frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    checkSame(state);
}

void BM_RedrawEverything(benchmark::State &state)
{
    scene().setView(state.range(0) != 0, state.range(1) != 0);
    QImage frame = blankFrame();
    for (auto _ : state) {
        scene().sample();
        drawEverything(frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    checkSame(state);
}

// For contrast: a pinch changes the transform on every frame, so the layer is
// drawn again each time and the frame costs what drawing everything does.
void BM_PinchFrame(benchmark::State &state)
{
    scene().setView(false, false);
    QImage frame = blankFrame();
    int step = 0;
    for (auto _ : state) {
        QMatrix4x4 zoom;
        const float scale = 1.5f + float(step++ % 20) * 0.05f;
        zoom.translate(700, 450);
        zoom.scale(scale, scale);
        zoom.translate(-700, -450);
        scene().canvas->setViewTransform(zoom);
        drawCached(frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    checkSame(state);
}
BENCHMARK(BM_PinchFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

void views(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"zoomed", "watermark"})->Args({0, 0})->Args({1, 0})->Args({0, 1});
    b->Unit(benchmark::kMillisecond)->MinTime(2);
}

BENCHMARK(BM_RedrawCached)->Apply(views);
BENCHMARK(BM_RedrawEverything)->Apply(views);

void printSummary(const orvane::bench::FigureReporter &r, orvane::bench::Figures &figures)
{
    for (const char *view : {"zoomed:0/watermark:0", "zoomed:1/watermark:0", "zoomed:0/watermark:1"}) {
        const std::string suffix = std::string("/") + view;
        const double cached = r.timeOf("BM_RedrawCached" + suffix);
        const double everything = r.timeOf("BM_RedrawEverything" + suffix);
        std::printf("frame per sample (%s): cached %.2f ms, everything %.2f ms (%.1fx)\n", view, cached, everything,
                    cached > 0 ? everything / cached : 0.0);
        figures.higher(std::string("redraw everything / cached, ") + view, cached > 0 ? everything / cached : 0.0, "x",
                       1);
    }
    std::printf("a pinch frame (the layer drawn again): %.2f ms\n", r.timeOf("BM_PinchFrame"));
    std::printf("the cached frames %s the direct ones\n", g_mismatch ? "DIFFER from" : "are pixel-identical to");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rc = orvane::bench::runBenchmarks(
        argc, argv, "annotate_redraw_bench",
        {.targets = {{"BM_RedrawCached", "", 4, orvane::bench::Better::lower}}, .summary = printSummary});
    return g_mismatch ? 1 : rc;
}
