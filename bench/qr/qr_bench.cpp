// Reading a camera frame for the scanner, against zxing-cpp asked to look for
// every barcode format (the library's default) on the same frame.
#include "core/qr/qr_code.h"
#include "core/qr/qr_decoder.h"
#include "support/bench_main.h"

#include <QPainter>
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

// A 1280×720 frame with one ticket code a quarter of its height across, off centre.
QImage frame(QImage::Format format)
{
    // Drawn once, on the first call, and kept: the decoding benchmarks all start from the same
    // pixels, so their times differ by format and reader, not by picture.
    static const QImage base = [] {
        QImage f(1280, 720, QImage::Format_RGB32);
        f.fill(QColor(0xFF9A9A9Au));
        QPainter p(&f);
        const QImage code = QrCode::encode(QStringLiteral("ORVANE:TASK:9F86D081-884C-4D63-A1B2-0C5E8F3A7B21"))
                                .renderImage({.moduleSize = 6});
        p.drawImage(700, 260, code);
        return f;
    }();
    // Asked for RGB32, the format base already has, this shares base's pixels instead of
    // converting them.
    return base.convertToFormat(format);
}

void BM_ScannerDecodeGrey(benchmark::State &state)
{
    // Made before the loop, so drawing and the conversion to grey stay out of the timing.
    const QImage grey = frame(QImage::Format_Grayscale8);
    const QrDecoder decoder;
    for (auto _ : state) {
        auto found = decoder.decode(grey);
        // Exactly one: a miss fails the run, and so does a second result from the same frame.
        if (found.size() != 1)
            state.SkipWithError("code not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ScannerDecodeGrey)->Unit(benchmark::kMillisecond);

void BM_ScannerDecodeRgb32(benchmark::State &state)
{
    const QImage rgb = frame(QImage::Format_RGB32);
    const QrDecoder decoder;
    for (auto _ : state) {
        auto found = decoder.decode(rgb);
        if (found.size() != 1)
            state.SkipWithError("code not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ScannerDecodeRgb32)->Unit(benchmark::kMillisecond);

// Reference: the same grey frame, every format, library defaults.
void BM_ReferenceAllFormatsGrey(benchmark::State &state)
{
    const QImage grey = frame(QImage::Format_Grayscale8);
    // The view borrows grey's pixels, so grey must outlive it. The stride is passed because QImage
    // pads each row to a multiple of four bytes: at 1280 pixels it equals the width, at 1281 it
    // would be 1284.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    for (auto _ : state) {
        auto found = ZXing::ReadBarcodes(view);
        if (found.empty())
            state.SkipWithError("code not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReferenceAllFormatsGrey)->Unit(benchmark::kMillisecond);

void BM_RenderTicketCode(benchmark::State &state)
{
    for (auto _ : state) {
        // Encoding is inside the loop too, so the figure covers the whole way from text to image,
        // with moduleSize 8 where the camera frame uses 6.
        QImage image = QrCode::encode(QStringLiteral("ORVANE:TASK:9F86D081-884C-4D63-A1B2-0C5E8F3A7B21"))
                           .renderImage({.moduleSize = 8});
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RenderTicketCode)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return orvane::bench::runBenchmarks(argc, argv, "qr_bench");
}
