#pragma once

#include "features/settings/domain/cache_stocking_types.h"
#include "features/settings/presentation/stocking_chart/leg_poses.h"

#include <QImage>

namespace orvane::settings {

// One leg's textures in its rest pose: the bare leg and the leg in its
// stocking, same size and mapping. The texel of the rest-pose point (u, t) is
// at pixel ((originX + u × legWidth) × pixelRatio, (baseY − t × legLength) ×
// pixelRatio); legWidth and legLength are those it was baked at, so an older
// bake can be drawn stretched onto another size.
struct BakedLeg {
    QImage skinImage;     // ARGB32_Premultiplied, device pixels
    QImage stockingImage; // same size
    double originX = 0;   // logical x of u = 0
    double baseY = 0;     // logical y of t = 0: legLength + 10
    double pixelRatio = 1;
    double legWidth = 0;
    double legLength = 0;

    // Both images exist (an allocation can fail at large ratios).
    bool valid() const { return !skinImage.isNull() && !stockingImage.isNull(); }
};

// Renders legs off-screen: hundreds of blurred strokes, gradients and meshes,
// once per look. Holds only its look; safe to use on a worker thread.
class LegTextureBaker {
public:
    LegTextureBaker(bool dark, StockingChartStyle style, StockingColorPreset preset);

    // pixelRatio is already clamped to 1.5..3. Never throws: an image that
    // cannot be allocated is left null (see BakedLeg::valid).
    BakedLeg bakeLeg(bool mirrored, const LegPose &pose, double pixelRatio, double legLength, double legWidth) const;

    // The skin's line colour: 0xFF7B626B dark, 0xFF83656D light.
    QRgb skinLineColor() const;
    bool isDark() const { return m_dark; }
    StockingChartStyle style() const { return m_style; }
    StockingColorPreset preset() const { return m_preset; }

private:
    bool m_dark;
    StockingChartStyle m_style;
    StockingColorPreset m_preset;
};

// The flat colour a leg is drawn in when its textures are missing.
QRgb flatLegColor(bool dark, StockingChartStyle style);

} // namespace orvane::settings
