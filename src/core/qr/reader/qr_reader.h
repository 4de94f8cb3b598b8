#pragma once

// The QR reader's face: zxing-cpp behind plain C types, in a library of its
// own that the decoder opens with the first image it reads (start-up and most
// sessions never read a code, and zxing-cpp is half a MiB of code).

#include <cstddef>

extern "C" {

// The pixel layouts the reader takes in place.
enum OrvaneQrPixels {
    OrvaneQrLum = 1,
    OrvaneQrRGB,
    OrvaneQrBGR,
    OrvaneQrRGBX,
    OrvaneQrXRGB,
    OrvaneQrBGRX,
    OrvaneQrXBGR
};

// One code found; the pointers hold only during the sink's call.
struct OrvaneQrCode {
    const char *text; // UTF-8
    std::size_t textSize;
    const unsigned char *bytes; // the content as stored
    std::size_t byteCount;
    int hasText;      // 0 for binary content
    float corners[8]; // x, y of top-left, top-right, bottom-right, bottom-left
};

using OrvaneQrSink = void (*)(void *context, const OrvaneQrCode *code);

// Calls `sink` for every valid QR code in the image, at most `maxCodes`
// (0: no limit). Returns how many it found, or -1 when the reader failed.
int orvane_qr_read(const unsigned char *pixels, int width, int height, int bytesPerLine, int layout, int tryHarder,
                   int maxCodes, OrvaneQrSink sink, void *context);
}
