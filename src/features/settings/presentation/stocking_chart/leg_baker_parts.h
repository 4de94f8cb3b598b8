#pragma once

// The layers of a baked leg, for the texture baker only: the skin painters,
// the gloss slash they share with the silk speculars, and the three stocking
// material layers. Every painter draws in logical pixels on a painter that is
// already scaled to the image's device pixels.

#include "features/settings/domain/cache_stocking_types.h"
#include "features/settings/presentation/stocking_chart/leg_poses.h"

#include "shared/design/canvas/color_alpha.h"
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRgb>

#include <span>

class QPainter;

namespace orvane::settings::bake {

// The two mappings of one bake: xOf(u) = originX + u × legWidth for a position
// in leg widths, yOf(t) = baseY − t × legLength for a height fraction.
struct LegMapping {
    double originX = 0;
    double baseY = 0;
    double legLength = 0;
    double legWidth = 0;

    double xOf(double u) const { return originX + u * legWidth; }
    double yOf(double t) const { return baseY - t * legLength; }
    // The point at fraction f of the leg's width at height t.
    QPointF across(const LegPose &pose, double t, double f) const;
};

using canvas::withAlpha;

// The base gradient across the leg as a vertex mesh: 37 rows, one column per
// stop, reaching 4 px past both edges and 2 px past both ends.
void paintCurvedSkinBase(QPainter &painter, const LegPose &pose, std::span<const QRgb> colors,
                         std::span<const double> stops, const LegMapping &map);

// A blurred white crescent from p1 to p2; nothing when they are closer than 2 px.
void paintGlossSlash(QPainter &painter, QPointF p1, QPointF p2, double blurSigma, double alpha, double bulge);

// A circle of radius r filled with a radial fade from c at alpha to nothing.
void paintRadialGlow(QPainter &painter, QPointF center, double radius, QRgb c, double alpha);

// The two skins, each clipped to the leg path by itself.
void paintPainterlySkin(QPainter &painter, bool dark, bool mirrored, const QPainterPath &legPath, const LegPose &pose,
                        const LegMapping &map);
void paintSunlitSkin(QPainter &painter, bool dark, bool mirrored, const QPainterPath &legPath, const LegPose &pose,
                     const LegMapping &map);

// The skin's base colour across the leg at fraction f (0 left edge, 1 right).
QRgb skinBaseColorAt(bool dark, StockingChartStyle style, double f);

// The stocking layers, drawn inside the caller's clip to the leg path.
void paintSheerNylonMesh(QPainter &painter, const LegPose &pose, const StockingColorSpec &spec, bool sunlit,
                         const LegMapping &map);
void paintAntiMoireKnitTexture(QPainter &painter, const LegPose &pose, const StockingColorSpec &spec, bool sunlit,
                               const LegMapping &map, double pixelRatio);
void paintFineSilkSpeculars(QPainter &painter, const LegPose &pose, const StockingColorSpec &spec, bool sunlit,
                            const LegMapping &map);

// The knit courses' fade for a leg length and ratio: smoothstep(2.4, 4.8, pitch × ratio).
double knitFade(double legLength, double pixelRatio);

} // namespace orvane::settings::bake
