#pragma once

// The pure pieces of the legs layer, shared by its painter, its effects and
// their tests: the mesh rows, the leg paths, the drawn stocking level, the
// prepared leg of one paint and the touch test between two legs.

#include "features/settings/presentation/stocking_chart/leg_physics.h"
#include "features/settings/presentation/stocking_chart/leg_poses.h"
#include "features/settings/presentation/stocking_chart/leg_texture_baker.h"
#include "features/settings/presentation/stocking_chart/stocking_chart_painter.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <span>
#include <vector>

namespace orvane::settings::stocking_legs {

// A leg's place on the chart: xOf(u) in leg widths from its centre line,
// yOf(t) in fractions of its length above the baseline.
struct LegMapping {
    double centerX = 0;
    double legWidth = 0;
    double baselineY = 0;
    double legLength = 0;

    double xOf(double u) const { return centerX + u * legWidth; }
    double yOf(double t) const { return baselineY - t * legLength; }
};

// Levels at or below this show a bare leg.
inline constexpr double bareLevel = 0.008;
// Legs whose bounds come this close count as touching.
inline constexpr double touchDistance = 3.5;

// The sorted heights of a warped mesh's rows: −0.014 (just below the foot),
// n + 1 even rows up to top, six extra rows around a cuff and five around a
// press, thinned to at least 0.009 apart (0 and the last row always stay), the
// last one set to top.
std::vector<double> buildMeshRows(int n, std::optional<double> cuffRow, std::optional<double> pressRow, double top);

struct LegPaths {
    QPainterPath outline;      // the live silhouette, closed
    QPainterPath innerOutline; // slightly inset, overshooting both ends
    QPainterPath edges;        // the left and right edges, open, foot upwards
    // The outline's corners on either side, foot upwards, one per row.
    std::vector<QPointF> leftPoints;
    std::vector<QPointF> rightPoints;
};
// Over the non-negative rows; no rows give three empty paths.
LegPaths buildLegPaths(const LegPose &pose, std::span<const double> rows, const LegMapping &map, double stockingLevel);

// The band of an outline with the given corners (as in LegPaths) that holds
// every point from height top down to bottom: the outline's own edges over the
// rows that reach at least outlineSlack beyond both heights, closed straight
// across there. Inside those rows it covers the same pixels as the outline, so
// it clips a drawing there alike while it rasterises only the rows needed.
// Empty corners give an empty path.
inline constexpr double outlineSlack = 2.0;
QPainterPath outlineBand(std::span<const QPointF> left, std::span<const QPointF> right, double top, double bottom);

// The level leg index is drawn at: its animated level (0 beyond the list),
// bare at or below 0.008, else moved by the frame's pull and kept within
// 0.035..0.895.
double drawnStockingLevel(std::span<const double> levels, int index, double stockingPull);

// True unless the two boxes are more than 3.5 px apart on some side.
bool legsTouch(const QRectF &a, const QRectF &b);

// One leg ready to paint; rebuilt on every paint.
struct PreparedLeg {
    const BakedLeg *baked = nullptr;
    LegPose basePose = LegPose::rest(0);
    LegPose livePose = LegPose::rest(0);
    LegLiveFrame frame;
    double stockingLevel = 0;
    double centerX = 0;
    bool mirrored = false;
    std::vector<double> meshRows;
    QPainterPath outline;
    QPainterPath innerOutline;
    QPainterPath edges;
    std::vector<QPointF> leftPoints;
    std::vector<QPointF> rightPoints;
    QRectF bounds;
};

// Leg index of the layer (which needs metrics, an atlas with at least one
// baked leg, and a rig).
PreparedLeg prepareLeg(const LegsLayer &layer, int index);

// The warped texture mesh of one leg over rows: seven columns per row, the
// outer two 0.28 leg widths beyond the edges; positions follow the live pose,
// texture coordinates the rest pose in the baked leg's own mapping.
struct WarpedMesh {
    std::vector<QPointF> positions;
    std::vector<QPointF> texCoords;
    std::vector<std::uint16_t> indices;
};
WarpedMesh buildWarpedMesh(const BakedLeg &baked, const LegPose &basePose, const LegPose &livePose,
                           std::span<const double> rows, const LegMapping &map, double stockingLevel);

// How a warped mesh lands on the painter: the canvas rasteriser, or another
// way that a benchmark compares with it.
using MeshDrawer = void (*)(QPainter &painter, const WarpedMesh &mesh, const QImage &texture);
void drawMeshWithCanvas(QPainter &painter, const WarpedMesh &mesh, const QImage &texture);
// paintStockingLegs with the given mesh drawer.
void paintLegs(QPainter &painter, QSizeF size, const LegsLayer &layer, MeshDrawer drawMesh);

// The cuff line of a stockinged leg: the quadratic L–C–R sagging in the middle,
// with the heights of its two ends.
struct CuffLine {
    QPointF left;
    QPointF control;
    QPointF right;
    double tLeft = 0;
    double tRight = 0;
};
CuffLine cuffLine(const LegPose &livePose, const LegMapping &map, double level);

} // namespace orvane::settings::stocking_legs
