#pragma once

#include <QColor>
#include <array>

namespace orvane {

class AppV2Palette;

// The colours one mascot frame is drawn with.
struct SpriteColors {
    std::array<QColor, 3> body; // darker, main, lighter tone of the accent
    QColor face;                // eyes, brows, outlines
    QColor ink;                 // mouth and sunglasses
    QColor gold;
    QColor star;
    QColor tear;
    QColor blush;
    QColor anger;
    QColor badge;
    QColor shadow;
    QColor dim;

    static SpriteColors fromPalette(const AppV2Palette &palette);

    friend bool operator==(const SpriteColors &, const SpriteColors &) = default;
};

// Linear interpolation of every channel from a toward b by t.
QColor mixColor(const QColor &a, const QColor &b, double t);

} // namespace orvane
