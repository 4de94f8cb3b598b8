#pragma once

// A soft shadow of an image's coverage: its alpha blurred by the design
// library's Gaussian (three box passes of the given sigma, in the image's
// pixels) and tinted one colour. Safe on any thread.

#include <QImage>

namespace orvane::imagepainter {

// An ARGB32 premultiplied image of the source's size whose alpha is the
// source's, blurred, times the colour's alpha, in the colour.
QImage blurredShadow(const QImage &source, double sigma, quint32 argb);

} // namespace orvane::imagepainter
