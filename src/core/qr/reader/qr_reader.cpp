/*
 * Finds QR codes in a pixel buffer with ZXing and reports them one by one through a C callback.
 * Only plain pointers, sizes and numbers cross the boundary and exceptions are caught before it,
 * so the caller needs no ZXing types. The return value counts the codes handed to the sink, or is
 * -1 for unusable arguments or a failed read.
 */
#include "qr_reader.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdint>

namespace {

ZXing::ImageFormat formatOf(int layout)
{
    switch (layout) {
    case OrvaneQrLum:
        return ZXing::ImageFormat::Lum;
    case OrvaneQrRGB:
        return ZXing::ImageFormat::RGB;
    case OrvaneQrBGR:
        return ZXing::ImageFormat::BGR;
    case OrvaneQrRGBX:
        return ZXing::ImageFormat::RGBX;
    case OrvaneQrXRGB:
        return ZXing::ImageFormat::XRGB;
    case OrvaneQrBGRX:
        return ZXing::ImageFormat::BGRX;
    case OrvaneQrXBGR:
        return ZXing::ImageFormat::XBGR;
    // An unknown number becomes None, which orvane_qr_read() answers with -1 before it touches a
    // pixel.
    default:
        return ZXing::ImageFormat::None;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int orvane_qr_read(const unsigned char *pixels, int width, int height,
                                                                     int bytesPerLine, int layout, int tryHarder,
                                                                     int maxCodes, OrvaneQrSink sink, void *context)
{
    const ZXing::ImageFormat format = formatOf(layout);
    if (!pixels || width <= 0 || height <= 0 || format == ZXing::ImageFormat::None || !sink)
        return -1;
    try {
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::QRCode);
        hints.setTryHarder(tryHarder != 0);
        hints.setTryRotate(tryHarder != 0);
        hints.setTryDownscale(true);
        // Our own codes carry UTF-8 without an ECI header; guessing could take
        // Chinese text for Shift_JIS.
        hints.setCharacterSet("UTF-8");
        // Clamped before the cast to eight bits: 256 would otherwise wrap to 0, which stands for
        // no limit. Negative counts become 0 as well.
        hints.setMaxNumberOfSymbols(static_cast<uint8_t>(std::clamp(maxCodes, 0, 255)));
        const ZXing::Results results =
            ZXing::ReadBarcodes(ZXing::ImageView(pixels, width, height, format, bytesPerLine), hints);
        int found = 0;
        for (const auto &result : results) {
            if (!result.isValid())
                continue;
            // Held in a local because code.text points into it. The pointers given to the sink are
            // borrowed, so it must copy whatever it keeps.
            const std::string text = result.text();
            const auto &bytes = result.bytes();
            OrvaneQrCode code{};
            code.text = text.data();
            code.textSize = text.size();
            code.bytes = bytes.data();
            code.byteCount = bytes.size();
            code.hasText = result.contentType() != ZXing::ContentType::Binary;
            int i = 0;
            for (const auto &p : result.position()) {
                // Four points fill the eight slots; a further one would write past the array.
                if (i + 1 >= 8)
                    break;
                code.corners[i++] = static_cast<float>(p.x);
                code.corners[i++] = static_cast<float>(p.y);
            }
            sink(context, &code);
            ++found;
        }
        return found;
    } catch (...) {
        // An exception from the sink ends here too, so codes may already have been delivered when
        // -1 is returned.
        return -1;
    }
}
