// The annotation's heavy paths beside a naive path in the same run:
// - the PNG export of a 4032 × 3024 photo with 50 items and 5 mosaic strokes
//   on the worker (at most 1.2 s), and the event loop's longest stall while
//   it runs (a 1 ms precise timer measures the gaps between its ticks; at most
//   16 ms), against the same export drawn and encoded on the event loop's
//   thread, whose stall is the whole export;
// - the pixelated twin of a decoded 12 MP JPEG (at most 40 ms), against
//   scaling the whole photo smoothly to the same block grid;
// - the watermark's shadow at the export's full resolution, against a direct
//   Gaussian convolution of the same text.
#include "image_painter/draw_image.h"
#include "image_painter/image_painter_controller.h"
#include "image_painter/paint_scene.h"
#include "image_painter/png_encoder.h"
#include "image_painter/shadow_blur.h"
#include "support/bench_main.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include <qcoro/qcorotask.h>

using namespace orvane;
using namespace orvane::imagepainter;

namespace {

constexpr QSize kPhoto(4032, 3024);

// A photo-like picture (smooth light and colour with fine grain), as a JPEG
// decodes it.
const QImage &photo()
{
    static const QImage decoded = [] {
        QImage image(kPhoto, QImage::Format_RGB32);
        QRandomGenerator rng(58);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grain = int(rng.bounded(24));
                const int r = int(128 + 90 * std::sin(x / 310.0) * std::cos(y / 270.0)) + grain - 12;
                const int g = int(120 + 80 * std::cos((x + y) / 420.0)) + grain - 12;
                const int b = int(110 + 70 * std::sin(y / 190.0)) + grain - 12;
                line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
            }
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        QImage read = QImage::fromData(jpeg, "JPEG");
        std::printf("photo %dx%d, JPEG %.1f MiB, decoded format %d\n", read.width(), read.height(),
                    double(jpeg.size()) / 1048576.0, int(read.format()));
        return read;
    }();
    return decoded;
}

// 50 items (free strokes of 120 samples, lines, arrows, rectangles, ellipses
// and captions), 5 mosaic strokes of 80 samples and a watermark, at the
// widths a 4032-pixel photo gives.
void annotate(ImagePainterController &controller)
{
    controller.setImage(photo(), buildMosaicImage(photo()));
    QRandomGenerator rng(7);
    const auto point = [&] {
        return QPointF(rng.bounded(double(kPhoto.width())), rng.bounded(double(kPhoto.height())));
    };
    const auto stroke = [&](PaintMode mode, int samples) {
        controller.setMode(mode);
        QPointF p = point();
        controller.beginStroke(p);
        for (int i = 1; i < samples; ++i) {
            p += QPointF(rng.bounded(40.0) - 20, rng.bounded(40.0) - 20);
            controller.updateStroke(p);
        }
        controller.endStroke();
    };
    const PaintMode shapes[] = {PaintMode::Line, PaintMode::Arrow, PaintMode::Rect, PaintMode::Ellipse};
    for (int i = 0; i < 50; ++i) {
        controller.setColor(annotationPalette().at(i % annotationPalette().size()));
        if (i % 10 == 9) {
            controller.setMode(PaintMode::Text);
            controller.addText(point(), QStringLiteral("第 %1 处：这里需要修改").arg(i));
        } else if (i % 2 == 0) {
            stroke(PaintMode::FreeStyle, 120);
        } else {
            controller.setMode(shapes[(i / 2) % 4]);
            controller.beginStroke(point());
            controller.updateStroke(point());
            controller.endStroke();
        }
    }
    controller.setStrokeWidth(7.0);
    for (int i = 0; i < 5; ++i)
        stroke(PaintMode::Mosaic, 80);
    controller.setWatermark(WatermarkSpec{
        {QStringLiteral("张三 · 现场核查"), QStringLiteral("2026-12-30 11:20"), QStringLiteral("上海市 浦东新区")}});
    if (controller.items().size() != 55)
        throw std::runtime_error("the annotation does not hold 55 items");
}

ImagePainterController &annotated()
{
    static ImagePainterController *controller = [] {
        auto *c = new ImagePainterController;
        annotate(*c);
        return c;
    }();
    return *controller;
}

// Measures the event loop's longest gap between 1 ms ticks while work runs.
class StallWatch {
public:
    StallWatch()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_worst = std::max(m_worst, m_sinceTick.nsecsElapsed() / 1e6);
            m_sinceTick.restart();
        });
        m_sinceTick.start();
        m_ticker.start(1);
    }
    double stop()
    {
        m_ticker.stop();
        return std::max(m_worst, m_sinceTick.nsecsElapsed() / 1e6);
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    double m_worst = 0;
};

double g_workerStallMs = 0;
double g_uiStallMs = 0;
qsizetype g_pngBytes = 0;

QCoro::Task<> exportInto(ImagePainterController *controller, std::shared_ptr<qsizetype> bytes, QEventLoop *loop)
{
    auto exporting = controller->exportImage();
    const std::optional<QByteArray> png = co_await std::move(exporting);
    *bytes = png ? png->size() : -1;
    loop->quit();
}

void BM_ExportOnWorker(benchmark::State &state)
{
    ImagePainterController &controller = annotated();
    double worst = 0;
    for (auto _ : state) {
        QEventLoop loop;
        auto bytes = std::make_shared<qsizetype>(0);
        StallWatch watch;
        auto task = exportInto(&controller, bytes, &loop);
        if (*bytes == 0)
            loop.exec();
        worst = std::max(worst, watch.stop());
        if (*bytes <= 0) {
            state.SkipWithError("the export yielded nothing");
            return;
        }
        g_pngBytes = *bytes;
    }
    g_workerStallMs = std::max(g_workerStallMs, worst);
    state.counters["max_loop_gap_ms"] = worst;
}

// The naive path: the same drawing and encoding, on the event loop's thread.
void BM_ExportOnUiThread(benchmark::State &state)
{
    ImagePainterController &controller = annotated();
    double worst = 0;
    for (auto _ : state) {
        QEventLoop loop;
        StallWatch watch;
        QTimer::singleShot(2, &loop, [&] {
            const QImage canvas = renderScene(captureScene(controller), controller.imageSize());
            QByteArray png = encodePng(canvas);
            benchmark::DoNotOptimize(png);
            QTimer::singleShot(2, &loop, &QEventLoop::quit);
        });
        loop.exec();
        worst = std::max(worst, watch.stop());
    }
    g_uiStallMs = std::max(g_uiStallMs, worst);
    state.counters["max_loop_gap_ms"] = worst;
}

// The export's two halves, to see where its time goes.
void BM_ExportDrawing(benchmark::State &state)
{
    ImagePainterController &controller = annotated();
    for (auto _ : state) {
        QImage canvas = renderScene(captureScene(controller), controller.imageSize());
        benchmark::DoNotOptimize(canvas);
    }
}

void BM_ExportEncoding(benchmark::State &state)
{
    ImagePainterController &controller = annotated();
    const QImage canvas = renderScene(captureScene(controller), controller.imageSize());
    for (auto _ : state) {
        QByteArray png = encodePng(canvas);
        benchmark::DoNotOptimize(png);
    }
}

// The encoder Qt has: one row after another on one thread.
void BM_QImageWriterEncoding(benchmark::State &state)
{
    ImagePainterController &controller = annotated();
    const QImage canvas = renderScene(captureScene(controller), controller.imageSize());
    for (auto _ : state) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(canvas);
        benchmark::DoNotOptimize(png);
    }
}

void BM_BuildMosaicImage(benchmark::State &state)
{
    const QImage &image = photo();
    for (auto _ : state) {
        QImage blocks = buildMosaicImage(image);
        benchmark::DoNotOptimize(blocks);
    }
}

// The naive twin: the whole photo scaled smoothly to the same grid.
void BM_SmoothScaleToGrid(benchmark::State &state)
{
    const QImage &image = photo();
    const QSize grid = buildMosaicImage(image).size();
    for (auto _ : state) {
        QImage blocks = image.scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(blocks);
    }
}

// The watermark's white text as the export of a 4032-pixel photo rasterises it
// (three lines at 96 px), whose shadow is blurred by a sigma of 3 px.
const QImage &watermarkText()
{
    static const QImage text = [] {
        QImage image(1800, 420, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::white);
        QFont font;
        font.setPixelSize(96);
        p.setFont(font);
        p.drawText(QRect(20, 10, 1760, 400), Qt::AlignLeft,
                   QStringLiteral("张三 · 现场核查\n2026-12-30 11:20\n上海市 浦东新区"));
        return image;
    }();
    return text;
}

constexpr double kWatermarkSigma = 3.0;

void BM_WatermarkShadow(benchmark::State &state)
{
    const QImage &text = watermarkText();
    for (auto _ : state) {
        QImage shadow = blurredShadow(text, kWatermarkSigma, 0x99000000);
        benchmark::DoNotOptimize(shadow);
    }
}

// The naive twin: the alpha convolved with a sampled Gaussian (3 sigma each
// side), one axis after the other, in floating point.
void BM_DirectGaussianShadow(benchmark::State &state)
{
    const QImage &text = watermarkText();
    const int w = text.width(), h = text.height(), r = int(std::ceil(3 * kWatermarkSigma));
    std::vector<float> kernel(std::size_t(2 * r + 1));
    float total = 0;
    for (int i = -r; i <= r; ++i)
        total += kernel[std::size_t(i + r)] = std::exp(-0.5f * float(i * i) / float(kWatermarkSigma * kWatermarkSigma));
    for (float &k : kernel)
        k /= total;
    for (auto _ : state) {
        std::vector<float> alpha(std::size_t(w) * h), rows(alpha.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                alpha[std::size_t(y) * w + x] = float(qAlpha(text.pixel(x, y)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int i = std::max(-r, -x); i <= std::min(r, w - 1 - x); ++i)
                    sum += kernel[std::size_t(i + r)] * alpha[std::size_t(y) * w + x + i];
                rows[std::size_t(y) * w + x] = sum;
            }
        QImage shadow(text.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int i = std::max(-r, -y); i <= std::min(r, h - 1 - y); ++i)
                    sum += kernel[std::size_t(i + r)] * rows[std::size_t(y + i) * w + x];
                shadow.setPixel(x, y, qRgba(0, 0, 0, int(std::lround(sum * 0x99 / 255.0f))));
            }
        benchmark::DoNotOptimize(shadow);
    }
}

BENCHMARK(BM_ExportOnWorker)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ExportOnUiThread)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ExportDrawing)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ExportEncoding)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_QImageWriterEncoding)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_BuildMosaicImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmoothScaleToGrid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WatermarkShadow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectGaussianShadow)->Unit(benchmark::kMillisecond)->UseRealTime();

void summarise(const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures)
{
    const double worker = runs.timeOf("BM_ExportOnWorker"), ui = runs.timeOf("BM_ExportOnUiThread");
    const double mosaic = runs.timeOf("BM_BuildMosaicImage"), smooth = runs.timeOf("BM_SmoothScaleToGrid");
    std::printf("export %.0f ms on the worker (PNG %.1f MiB), %.0f ms on the UI thread; longest loop gap %.2f ms "
                "against %.0f ms\n",
                worker, double(g_pngBytes) / 1048576.0, ui, g_workerStallMs, g_uiStallMs);
    std::printf("mosaic twin %.2f ms against %.2f ms smooth scaling\n", mosaic, smooth);
    const double encode = runs.timeOf("BM_ExportEncoding"), writer = runs.timeOf("BM_QImageWriterEncoding");
    std::printf("PNG encoding %.0f ms against %.0f ms through QImageWriter\n", encode, writer);
    if (encode > 0 && writer > 0)
        figures.higher("PNG encoding ratio to QImageWriter", writer / encode, "x", 1.0);
    figures.lower("longest event-loop gap while exporting", g_workerStallMs, "ms", 16);
    if (g_workerStallMs > 0)
        figures.higher("UI-thread export stall over worker export stall", g_uiStallMs / g_workerStallMs, "x", 1.0);
    if (mosaic > 0)
        figures.higher("mosaic twin ratio to smooth scaling", smooth / mosaic, "x", 1.0);
    const double shadow = runs.timeOf("BM_WatermarkShadow"), direct = runs.timeOf("BM_DirectGaussianShadow");
    std::printf("watermark shadow %.2f ms against %.2f ms by direct convolution\n", shadow, direct);
    if (shadow > 0)
        figures.higher("watermark shadow ratio to direct convolution", direct / shadow, "x", 1.0);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    annotated();
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "image_painter_bench",
        {.targets = {{"BM_ExportOnWorker", "", 1200, Better::lower}, {"BM_BuildMosaicImage", "", 40, Better::lower}},
         .summary = summarise});
}
