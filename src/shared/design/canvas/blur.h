#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>

class QPainter;

namespace orvane::canvas {

// Gaussian blurs, exact to the kernel (each tap integrates the Gaussian over
// its pixel), separable, in place. Sigma is in the image's pixels; at or below
// 0 nothing changes. Safe on any thread.
void gaussianBlurPremultiplied(QImage &argb32Premultiplied, double sigma);
void gaussianBlurAlpha8(QImage &alpha8, double sigma);

// How far a blur of sigma reaches (the kernel's radius, in pixels).
int blurReach(double sigma);

// A shape drawn through a normal blur mask, as a drawing toolkit's mask filter
// does: the shape's coverage is rendered at the painter's device resolution,
// blurred by sigma logical pixels times the painter's scale, and then filled
// with the brush (or the pen's brush), so a gradient keeps its place. The
// painter's clip, opacity and composition mode apply to the result.
void fillPathBlurred(QPainter &painter, const QPainterPath &path, const QBrush &brush, double sigma);
void strokePathBlurred(QPainter &painter, const QPainterPath &path, const QPen &pen, double sigma);

// The shadow a raised surface of this outline casts at elevation (logical
// pixels): a soft ambient shadow all round and a key shadow below it, both in
// color's tone (its alpha sets their strength). The model: the ambient shadow
// is the outline blurred by sigma elevation / 2 in place, at half color's
// alpha; the key shadow is the outline moved down by elevation / 2 and blurred
// by sigma elevation, at color's alpha; the ambient one is drawn first.
void drawElevationShadow(QPainter &painter, const QPainterPath &path, const QColor &color, double elevation);

} // namespace orvane::canvas
