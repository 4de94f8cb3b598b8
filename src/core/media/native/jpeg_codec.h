#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

#include <optional>

namespace orvane {

// JPEG read and written on libjpeg-turbo itself, for the image preparers:
// Qt's plugin decodes on one thread, through an RGB888 buffer, and can only
// scale by the DCT in steps that make libjpeg run its slowest transforms.

struct DecodedJpeg {
    QImage image;          // RGB32 (Grayscale8 for a grey JPEG), the orientation tag applied
    QSize shownSize;       // the full picture's size as shown (orientation applied)
    QByteArray iccProfile; // the embedded colour profile, empty when none
};

// Decodes a JPEG fitted within maxEdge × maxEdge (the aspect ratio kept, never
// enlarged) with the orientation of its EXIF tag applied. libjpeg scales by
// m/8 to the smallest size still at or above maxEdge; QImage's smooth scaler
// takes it the rest of the way. A single-scan JPEG of a few megapixels is
// decoded in horizontal bands side by side (each band's decoder skips the
// entropy-coded rows above it), which gives the same pixels as one pass.
// Nothing when the bytes are not a JPEG this reader takes (CMYK, a broken
// header, no libjpeg-turbo): the caller's Qt path then reads it.
std::optional<DecodedJpeg> decodeJpegWithin(QByteArrayView bytes, int maxEdge);

// The same with a set number of bands (1 to 8): tests compare the bands with
// one pass.
std::optional<DecodedJpeg> decodeJpegWithin(QByteArrayView bytes, int maxEdge, int bands);

// Encodes an opaque image as a baseline JPEG at quality 0..100 (colour in
// 4:2:0, Grayscale8 as a grey JPEG; RGB32 and ARGB32 are read as they are,
// with alpha ignored, other formats converted to RGB32 first) with the given
// colour profile and no other metadata. Empty on failure.
QByteArray encodeJpeg(const QImage &image, int quality, QByteArrayView iccProfile = {});

} // namespace orvane
