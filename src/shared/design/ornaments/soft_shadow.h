#pragma once

#include <QBrush>
#include <QImage>
#include <QPainterPath>

class QPainter;

namespace orvane {

// Soft shadows for painted decorations. Qt Quick 6.4 has no blur of its own
// (that lives in Qt5Compat), and shader effects do not run under the software
// renderer, so the shadow mask is blurred here on the CPU, with the canvas
// layer's exact separable Gaussian (canvas/blur.h).

// The sigma that a shadow's blur radius stands for (the usual 1/sqrt(3) rule).
qreal blurRadiusToSigma(qreal radius);

// The widths of three box passes whose variance is that of a Gaussian of sigma.
std::array<int, 3> boxesForGauss(qreal sigma);

// Blurs an 8-bit alpha image in place by a Gaussian of sigma; samples beyond
// the edges count as transparent. Safe on any thread.
void gaussianBlurAlpha(QImage &alpha8, qreal sigma);

// Fills path with brush, blurred by sigma (both in the painter's current
// coordinates). The mask is rendered at the painter's effective resolution.
void paintSoftShadow(QPainter &p, const QPainterPath &path, const QBrush &brush, qreal sigma);

} // namespace orvane
