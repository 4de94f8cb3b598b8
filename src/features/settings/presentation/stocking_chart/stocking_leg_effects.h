#pragma once

// The details laid over a leg after its textures: cuff band, garter strap with
// slider, clip, rivet and bow, the sheen that follows the leg's tilt, the skin
// crease above the cuff and the blush and press glows. No blur filters: every
// soft edge is a gradient or a translucent stroke.

#include "features/settings/domain/cache_stocking_types.h"
#include "features/settings/presentation/stocking_chart/stocking_legs_parts.h"

#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace orvane::settings::stocking_legs {

// What every effect reads of the leg and the layer.
struct EffectContext {
    const QPainterPath *outline = nullptr;
    // The outline's corners (as in LegPaths); without them clips use the
    // whole outline.
    std::span<const QPointF> leftPoints;
    std::span<const QPointF> rightPoints;
    const LegPose *livePose = nullptr;
    LegLiveFrame frame;
    LegMapping map;
    double level = 0; // the drawn stocking level
    StockingColorSpec spec{};
    StockingColorPreset preset = StockingColorPreset::black;
    bool sunlit = false;
    bool dark = false;

    // The point at fraction f across the leg at height t (sampled with level).
    QPointF across(double f, double t) const;
    QPointF midLine(double t) const { return across(0.5, t); }
    // Intersects the painter's clip with the outline, as far as a drawing
    // between heights top and bottom can tell.
    void clipToOutline(QPainter &painter, double top, double bottom) const;
};

void paintCuffBand(QPainter &painter, const EffectContext &leg, const CuffLine &cuff);
void paintGarterStrap(QPainter &painter, const EffectContext &leg, const CuffLine &cuff, bool mirrored, double jiggle,
                      double fade);
// The caller clips to the stocking region and the outline.
void paintLiveSheen(QPainter &painter, const EffectContext &leg);
void paintSkindentation(QPainter &painter, const EffectContext &leg, const CuffLine &cuff);
void paintSkinReaction(QPainter &painter, const EffectContext &leg);

// The sheen's place across the leg (0..1) and its strength for a tilt.
struct SheenPlacement {
    double position = 0;
    double strength = 0;
};
SheenPlacement sheenPlacement(double tilt, bool sunlit);
// The strength of the crease above the cuff at a level (0 up to 0.36).
double skindentationStrength(double level);
// The strap's metal and rivet colours for a preset.
QRgb strapMetalColor(StockingColorPreset preset);
QRgb strapRivetColor(StockingColorPreset preset);
// The point at parameter f on the quadratic L–C–R.
QPointF cuffPointAt(const CuffLine &cuff, double f);

} // namespace orvane::settings::stocking_legs
