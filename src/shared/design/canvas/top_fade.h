#pragma once

#include <QColor>
#include <QLinearGradient>

namespace orvane::canvas {

// Shared easing of the decorations that fade out towards an edge.

// u = clamp((x − edge0) / (edge1 − edge0), 0, 1); u²(3 − 2u).
double smoothstep(double edge0, double edge1, double x);

// The quintic smootherstep of clamp(x, 0, 1), raised to 1.45 in dark mode.
double topFadeAlpha(bool isDark, double x);

// 1 at and below the fade's start (0.85 light, 0.8 dark), 0 at and above its
// end (0.992 light, 0.99 dark), the fade curve in between.
double topFadeFactorAtT(bool isDark, double t);

// A vertical gradient from yClear (transparent) to yOpaque (maxAlpha) with 17
// stops on the fade curve, in color's hue whatever its own alpha; padded
// beyond both ends.
QLinearGradient buildTopFadeGradient(const QColor &color, bool isDark, double yOpaque, double yClear, double maxAlpha);

} // namespace orvane::canvas
