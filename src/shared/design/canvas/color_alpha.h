#pragma once

#include <QColor>
#include <algorithm>

namespace orvane::canvas {

// The decorations' "colour at alpha a": c with its alpha replaced (not
// multiplied) by a, clamped to 0..1. A QRgb converts with its own alpha
// ignored, which the replacement overrides anyway.
inline QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

} // namespace orvane::canvas
