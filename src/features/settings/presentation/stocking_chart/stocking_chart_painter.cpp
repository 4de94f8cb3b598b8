/*
 * Draws the legs by warping textures baked in a rest pose onto each leg's live pose, then adding
 * live effects on top. paintLegs prepares all the legs before painting one, because a leg needs
 * the later legs that touch it: they are cut out of its clip, and their edges then shade it.
 * prepareLeg derives poses, mesh rows and outline, and the rows serve both the outline and the
 * skin mesh, so the two follow the same shape. The function that draws a mesh is passed in by the
 * caller of paintLegs.
 */
#include "features/settings/presentation/stocking_chart/stocking_chart_painter.h"

#include "features/settings/presentation/stocking_chart/stocking_leg_effects.h"
#include "features/settings/presentation/stocking_chart/stocking_legs_parts.h"
#include "shared/design/canvas/mesh.h"
#include "shared/design/canvas/top_fade.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace orvane::settings {

namespace stocking_legs {

namespace {

// Comparisons "differs by more than x" allow for the rounding of the values
// compared, so that a step of exactly x never counts.
constexpr double kCompareSlack = 1e-12;

// Extra mesh rows, as fractions of the leg length, around the cuff and around the pressed spot,
// where the mesh then follows the shape in finer steps than its even grid does.
constexpr std::array<double, 6> kCuffOffsets{-0.045, -0.02, 0, 0.02, 0.045, 0.082};
constexpr std::array<double, 5> kPressOffsets{-0.085, -0.036, 0, 0.036, 0.085};
// Values from 0 to 1 run from the left edge to the right one. -1 and 2 are markers, not positions:
// they stand for the points kColumnMargin outside either edge.
constexpr std::array<double, 7> kColumns{-1, 0, 0.25, 0.5, 0.75, 1, 2};
// In leg widths. The same margin is added to the rest and live poses, so what the texture holds
// just outside the edge is carried along with it.
constexpr double kColumnMargin = 0.28;

} // namespace

std::vector<double> buildMeshRows(int n, std::optional<double> cuffRow, std::optional<double> pressRow, double top)
{
    n = std::max(n, 1);
    std::vector<double> rows;
    // One row under the foot, n + 1 grid rows, and at most 6 cuff and 5 press rows.
    rows.reserve(static_cast<std::size_t>(n) + 13);
    rows.push_back(-0.014);
    for (int j = 0; j <= n; ++j)
        rows.push_back(static_cast<double>(j) / n * top);
    // Added rows stay strictly inside the grid, so they never displace the row at the foot or the
    // one at top.
    const double limit = top - 0.008;
    const auto addAround = [&](double centre, std::span<const double> offsets) {
        for (const double o : offsets) {
            const double value = centre + o;
            if (value > 0.008 && value < limit)
                rows.push_back(value);
        }
    };
    if (cuffRow)
        addAround(*cuffRow, kCuffOffsets);
    if (pressRow)
        addAround(*pressRow, kPressOffsets);
    std::sort(rows.begin(), rows.end());

    std::vector<double> kept;
    kept.reserve(rows.size());
    kept.push_back(rows.front());
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const double value = rows[k];
        // The last row is kept however close it is, since the mesh has to reach top. So is row 0,
        // where buildLegPaths starts its outline; 0 / n × top is exactly 0, which makes the
        // equality test reliable.
        if (k + 1 == rows.size() || value == 0.0 || value - kept.back() >= 0.009)
            kept.push_back(value);
    }
    if (std::abs(kept.back() - top) > 1e-4)
        kept.back() = top;
    return kept;
}

// Samples both edges of the pose at each row and joins the points into outlines. The points are
// stored from the foot upwards, so their y falls along the list; outlineBand and reachAcross
// depend on that order.
LegPaths buildLegPaths(const LegPose &pose, std::span<const double> rows, const LegMapping &map, double stockingLevel)
{
    std::vector<QPointF> left;
    std::vector<QPointF> right;
    std::vector<QPointF> innerLeft;
    std::vector<QPointF> innerRight;
    left.reserve(rows.size());
    right.reserve(rows.size());
    innerLeft.reserve(rows.size());
    innerRight.reserve(rows.size());
    for (const double row : rows) {
        // The row under the foot exists only for the mesh; the outline starts at the foot itself.
        if (row < 0)
            continue;
        const double t = std::clamp(row, 0.0, 1.0);
        const LegEdges edges = pose.sample(t, stockingLevel);
        const double y = map.yOf(t);
        const double lx = map.xOf(edges.left);
        const double rx = map.xOf(edges.right);
        // The inset is 0.18 px on legs at least 0.72 px wide and a quarter of the width below
        // that, so the two inner sides cannot cross. If the edges themselves have crossed, it is
        // 0.
        const double inset = std::min(0.18, std::max(0.0, 0.25 * (rx - lx)));
        left.emplace_back(lx, y);
        right.emplace_back(rx, y);
        innerLeft.emplace_back(lx + inset, y);
        innerRight.emplace_back(rx - inset, y);
    }
    LegPaths paths;
    // front() and back() below need at least one point.
    if (left.empty())
        return paths;

    const auto closedOutline = [](const std::vector<QPointF> &l, const std::vector<QPointF> &r) {
        QPainterPath path;
        path.moveTo(l.front());
        for (std::size_t i = 1; i < l.size(); ++i)
            path.lineTo(l[i]);
        for (auto it = r.rbegin(); it != r.rend(); ++it)
            path.lineTo(*it);
        path.closeSubpath();
        return path;
    };
    paths.outline = closedOutline(left, right);

    // The inner outline is narrower than the leg at the sides but reaches 2.5 px past the foot and
    // 3.5 px past the top. Used as a cut-out in paintLegs, it leaves the earlier leg a sliver
    // under the later one's sides.
    innerLeft.front().ry() += 2.5;
    innerRight.front().ry() += 2.5;
    innerLeft.back().ry() -= 3.5;
    innerRight.back().ry() -= 3.5;
    paths.innerOutline = closedOutline(innerLeft, innerRight);

    // Two separate lines, without foot or top, so that the contact shading stroked along them
    // follows only the sides.
    for (const auto *side : {&left, &right}) {
        paths.edges.moveTo(side->front());
        for (std::size_t i = 1; i < side->size(); ++i)
            paths.edges.lineTo((*side)[i]);
    }
    // Moved out last, because the outline and the edges above are built from these vectors.
    paths.leftPoints = std::move(left);
    paths.rightPoints = std::move(right);
    return paths;
}

// Returns the part of the outline between whole rows that covers top to bottom, so it may reach a
// little further. Leaving the slack aside, points at 300, 290, 280, 270 and 260 with top 272 and
// bottom 285 give the band from 290 to 270.
QPainterPath outlineBand(std::span<const QPointF> left, std::span<const QPointF> right, double top, double bottom)
{
    QPainterPath band;
    const std::size_t count = std::min(left.size(), right.size());
    if (count == 0)
        return band;
    // Rows run foot upwards, so their heights fall.
    std::size_t from = 0;
    while (from + 1 < count && left[from + 1].y() >= bottom + outlineSlack)
        ++from;
    std::size_t to = from;
    while (to + 1 < count && left[to].y() > top - outlineSlack)
        ++to;
    band.moveTo(left[from]);
    for (std::size_t i = from + 1; i <= to; ++i)
        band.lineTo(left[i]);
    // Visits to down to from inclusive; testing before the decrement takes effect keeps the
    // unsigned index from wrapping when from is 0.
    for (std::size_t i = to + 1; i-- > from;)
        band.lineTo(right[i]);
    band.closeSubpath();
    return band;
}

double drawnStockingLevel(std::span<const double> levels, int index, double stockingPull)
{
    const double level =
        index >= 0 && static_cast<std::size_t>(index) < levels.size() ? levels[static_cast<std::size_t>(index)] : 0.0;
    // Written as a negated comparison so that a NaN level counts as bare too.
    if (!(level > bareLevel))
        return 0;
    // Bareness is decided before the pull is added, so pulling cannot remove a stocking: the
    // result stays at 0.035 or more. At the other end, 0.88 with a pull of 0.05 stops at 0.895.
    return std::clamp(level + stockingPull, 0.035, 0.895);
}

// Two boxes are apart as soon as a gap of touchDistance or more separates them along either axis.
bool legsTouch(const QRectF &a, const QRectF &b)
{
    return !(a.right() + touchDistance <= b.left() || a.left() - touchDistance >= b.right() ||
             a.bottom() + touchDistance <= b.top() || a.top() - touchDistance >= b.bottom());
}

// Gathers what painting a leg needs. The layer must have metrics and an atlas with at least one
// leg, which paintLegs checks first.
PreparedLeg prepareLeg(const LegsLayer &layer, int index)
{
    const ChartMetrics &metrics = *layer.metrics;
    const auto &baked = layer.atlas->legs;
    PreparedLeg leg;
    leg.basePose = poseFor(index, metrics.paired, layer.plumpness);
    // Baked legs are reused in turn: with two of them, leg 3 takes the one at index 1. This points
    // into the atlas, which must therefore outlive the prepared leg.
    leg.baked = &baked[static_cast<std::size_t>(index) % baked.size()];
    leg.frame = layer.rig ? layer.rig->frameOf(index, metrics.paired) : LegLiveFrame{};
    leg.livePose = leg.basePose.withLive(leg.frame);
    leg.stockingLevel = drawnStockingLevel(layer.levels, index, leg.frame.stockingPull);
    leg.centerX = metrics.legCenter(index);
    leg.mirrored = metrics.paired && index % 2 == 1;

    // Uses the threshold at which paintLiveLeg starts to draw the dent under the cuff.
    const std::optional<double> cuffRow =
        leg.stockingLevel > 0.14 ? std::optional<double>(leg.stockingLevel) : std::nullopt;
    const std::optional<double> pressRow = leg.frame.pressSide != 0 && std::abs(leg.frame.press) > 0.015
                                               ? std::optional<double>(leg.frame.contactT)
                                               : std::nullopt;
    leg.meshRows = buildMeshRows(20, cuffRow, pressRow, 1.0);

    const LegMapping map{leg.centerX, metrics.legWidth, metrics.baselineY, metrics.legLength};
    LegPaths paths = buildLegPaths(leg.livePose, leg.meshRows, map, leg.stockingLevel);
    leg.outline = std::move(paths.outline);
    leg.innerOutline = std::move(paths.innerOutline);
    leg.edges = std::move(paths.edges);
    leg.leftPoints = std::move(paths.leftPoints);
    leg.rightPoints = std::move(paths.rightPoints);
    leg.bounds = leg.outline.boundingRect();
    return leg;
}

// Makes seven vertices per row. Each takes its position from the live pose and its texture
// coordinate from the same row and column of the rest pose, so drawing the triangles bends the
// baked image into the live shape. Texture coordinates use the size of the bake, positions the
// size of the chart.
WarpedMesh buildWarpedMesh(const BakedLeg &baked, const LegPose &basePose, const LegPose &livePose,
                           std::span<const double> rows, const LegMapping &map, double stockingLevel)
{
    WarpedMesh mesh;
    // A strip needs two rows; drawWarpedTexture draws nothing for an empty mesh.
    if (rows.size() < 2)
        return mesh;
    constexpr std::size_t columns = kColumns.size();
    mesh.positions.reserve(rows.size() * columns);
    mesh.texCoords.reserve(rows.size() * columns);
    const auto across = [](const LegEdges &edges, double s) {
        if (s < 0)
            return edges.left - kColumnMargin;
        if (s > 1)
            return edges.right + kColumnMargin;
        return edges.left + (edges.right - edges.left) * s;
    };
    const double ratio = baked.pixelRatio;
    for (const double row : rows) {
        // The edges are sampled at the clamped height, but y uses the row itself. Row -0.014 thus
        // repeats the foot's width slightly lower, 2.8 px on a leg of 200.
        const double t = std::clamp(row, 0.0, 1.0);
        const LegEdges rest = basePose.sample(t, 0);
        const LegEdges live = livePose.sample(t, stockingLevel);
        const double y = map.baselineY - row * map.legLength;
        const double texY = (baked.baseY - row * baked.legLength) * ratio;
        for (const double s : kColumns) {
            mesh.positions.emplace_back(map.centerX + across(live, s) * map.legWidth, y);
            mesh.texCoords.emplace_back((baked.originX + across(rest, s) * baked.legWidth) * ratio, texY);
        }
    }
    // Six quads of two triangles between neighbouring rows: 21 rows give 20 × 6 × 6 = 720 indices.
    mesh.indices.reserve(6 * (columns - 1) * (rows.size() - 1));
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = 0; j + 1 < columns; ++j) {
            // Indices have 16 bits, which allows 9362 rows of seven. A call of buildMeshRows with
            // n = 20 yields at most 33.
            const auto v = static_cast<std::uint16_t>(columns * i + j);
            // The same column in the next row, which lies nearer the top of the leg.
            const auto below = static_cast<std::uint16_t>(v + columns);
            mesh.indices.insert(mesh.indices.end(), {v, below, static_cast<std::uint16_t>(below + 1)});
            mesh.indices.insert(mesh.indices.end(),
                                {v, static_cast<std::uint16_t>(below + 1), static_cast<std::uint16_t>(v + 1)});
        }
    }
    return mesh;
}

// Finds both ends of the slanted cuff and the control point of the curve between them. With a leg
// 20 px wide there, a scale of 1 and a length of 200, the tilt is 20 × 0.072 / 200 = 0.0072: the
// left end rises by that much and the right end drops by it.
CuffLine cuffLine(const LegPose &livePose, const LegMapping &map, double level)
{
    const LegEdges at = livePose.sample(level, level);
    const double w = (at.right - at.left) * map.legWidth;
    const double tilt = std::clamp(w * 0.072 * livePose.scale() / map.legLength, -0.028, 0.028);
    CuffLine cuff;
    cuff.tLeft = std::clamp(level + tilt, 0.015, 0.96);
    cuff.tRight = std::clamp(level - tilt, 0.015, 0.96);
    cuff.left = QPointF(map.xOf(livePose.sample(cuff.tLeft, level).left), map.yOf(cuff.tLeft));
    cuff.right = QPointF(map.xOf(livePose.sample(cuff.tRight, level).right), map.yOf(cuff.tRight));
    // y grows downwards, so the cuff sags between its ends. The control point hangs at least 3.4
    // px below their middle, and a quadratic curve reaches half of that.
    cuff.control =
        QPointF((cuff.left.x() + cuff.right.x()) / 2, (cuff.left.y() + cuff.right.y()) / 2 + std::max(3.4, 0.145 * w));
    return cuff;
}

void drawMeshWithCanvas(QPainter &painter, const WarpedMesh &mesh, const QImage &texture)
{
    canvas::drawMesh(painter, canvas::TexturedMesh{mesh.positions, mesh.texCoords, mesh.indices}, texture,
                     canvas::MeshComposite::sourceOver);
}

namespace {

// What the legs of one paintLegs call share. It refers to the layer, so it must not outlive that
// call.
struct LegsFrame {
    const LegsLayer &layer;
    StockingColorSpec spec;
    bool sunlit;
    MeshDrawer drawMesh;
};

void drawWarpedTexture(QPainter &painter, const LegsFrame &frame, const QImage &texture, const PreparedLeg &leg,
                       std::span<const double> rows, const LegMapping &map)
{
    const WarpedMesh mesh = buildWarpedMesh(*leg.baked, leg.basePose, leg.livePose, rows, map, leg.stockingLevel);
    if (mesh.indices.empty())
        return;
    frame.drawMesh(painter, mesh, texture);
}

// Paints from the skin outwards: skin, its reactions, the dent under the cuff, the stocking, the
// cuff band, the strap. The order matters, as each step covers part of the one before.
void paintLiveLeg(QPainter &painter, const LegsFrame &frame, const PreparedLeg &leg)
{
    const ChartMetrics &metrics = *frame.layer.metrics;
    const LegMapping map{leg.centerX, metrics.legWidth, metrics.baselineY, metrics.legLength};

    // A leg whose textures could not be allocated is drawn flat.
    if (!leg.baked->valid()) {
        // Leaves before the stocking, cuff and strap, so only the plain shape appears.
        painter.fillPath(leg.outline, QColor::fromRgba(flatLegColor(frame.layer.dark, frame.layer.skinStyle)));
        return;
    }

    // Holds pointers into leg, so it is valid only as long as leg is.
    EffectContext effects;
    effects.outline = &leg.outline;
    effects.leftPoints = leg.leftPoints;
    effects.rightPoints = leg.rightPoints;
    effects.livePose = &leg.livePose;
    effects.frame = leg.frame;
    effects.map = map;
    effects.level = leg.stockingLevel;
    effects.spec = frame.spec;
    effects.preset = frame.layer.stockingColor;
    effects.sunlit = frame.sunlit;
    effects.dark = frame.layer.dark;

    drawWarpedTexture(painter, frame, leg.baked->skinImage, leg, leg.meshRows, map);
    // Blush alone is enough. Here press has to be positive, unlike for the mesh rows, which go by
    // its size without the sign.
    if (leg.frame.blush > 0.02 || (leg.frame.pressSide != 0 && leg.frame.press > 0.04))
        paintSkinReaction(painter, effects);

    const double level = leg.stockingLevel;
    if (level <= bareLevel)
        return;

    const CuffLine cuff = cuffLine(leg.livePose, map, level);
    if (level > 0.14)
        paintSkindentation(painter, effects, cuff);

    // The region is all that lies under the cuff's curve. It reaches 4.4 leg widths to either side
    // and 14 px below the baseline, so that the curve is its only edge that shapes the stocking.
    const double farLeft = leg.centerX - 4.4 * metrics.legWidth;
    const double farRight = leg.centerX + 4.4 * metrics.legWidth;
    const double below = metrics.baselineY + 14;
    QPainterPath region;
    region.moveTo(farLeft, below);
    region.lineTo(farLeft, cuff.left.y());
    region.lineTo(cuff.left.x() - 2, cuff.left.y());
    region.quadTo(cuff.control, QPointF(cuff.right.x() + 2, cuff.right.y()));
    region.lineTo(farRight, cuff.right.y());
    region.lineTo(farRight, below);
    region.closeSubpath();

    // The stocking mesh stops 0.045 above the higher end of the cuff, as the region hides what
    // lies further up. The row count shrinks with it: level 0.5 with a tilt of 0.01 gives a top of
    // 0.555 and 10 rows, and a short stocking still gets 8.
    const double top = std::clamp(std::max(cuff.tLeft, cuff.tRight) + 0.045, 0.08, 1.0);
    const int n = std::max(static_cast<int>(std::lround(18 * top)), 8);
    const std::optional<double> cuffRow = level > 0.14 ? std::optional<double>(level) : std::nullopt;
    // For a contact higher than top + 0.08, even the lowest press offset, -0.085, falls beyond the
    // limit in buildMeshRows, so no rows are requested.
    const std::optional<double> pressRow =
        leg.frame.pressSide != 0 && std::abs(leg.frame.press) > 0.015 && leg.frame.contactT <= top + 0.08
            ? std::optional<double>(leg.frame.contactT)
            : std::nullopt;
    const std::vector<double> stockingRows = buildMeshRows(n, cuffRow, pressRow, top);

    painter.save();
    // Intersecting keeps the cut-outs paintLegs has set for later legs; replacing the clip would
    // let this stocking paint over them.
    painter.setClipPath(region, Qt::IntersectClip);
    drawWarpedTexture(painter, frame, leg.baked->stockingImage, leg, stockingRows, map);
    // Only stockings that are not opaque get a sheen, and only on a tilted leg. The inner save
    // confines the extra outline clip to it.
    if (!frame.spec.isOpaque && std::abs(leg.frame.tilt) > 0.015) {
        painter.save();
        // The sheen runs from the foot up to the level.
        effects.clipToOutline(painter, map.yOf(level) - 1, map.yOf(0) + 1);
        paintLiveSheen(painter, effects);
        painter.restore();
    }
    painter.restore();

    // Painted after the restore, so the region that ends at the cuff does not cut the band.
    paintCuffBand(painter, effects, cuff);

    // The strap appears gradually as the stocking passes the knee: with the knee at 0.5 it starts
    // at 0.585 and is at full strength from 0.61.
    const double garterFrom = leg.basePose.kneeT() + 0.085;
    if (level >= garterFrom) {
        const double fade = canvas::smoothstep(garterFrom, garterFrom + 0.025, level);
        paintGarterStrap(painter, effects, cuff, leg.mirrored, leg.frame.jiggle, fade);
    }
}

// How far leg reaches across between heights top and bottom: the outline
// there lies between the corners of the rows that span those heights.
std::pair<double, double> reachAcross(const PreparedLeg &leg, double top, double bottom)
{
    const std::size_t count = std::min(leg.leftPoints.size(), leg.rightPoints.size());
    // An inverted, infinite range, so the overlap test in edgesNear fails for any segment.
    if (count == 0)
        return {INFINITY, -INFINITY};
    // Rows run foot upwards, so their heights fall.
    std::size_t from = 0;
    while (from + 1 < count && leg.leftPoints[from + 1].y() >= bottom)
        ++from;
    double left = INFINITY;
    double right = -INFINITY;
    // Goes on to the first row at or above top and includes it, so the rows visited enclose the
    // whole range where the outline has them.
    for (std::size_t i = from; i < count; ++i) {
        left = std::min(left, leg.leftPoints[i].x());
        right = std::max(right, leg.rightPoints[i].x());
        if (leg.leftPoints[i].y() <= top)
            break;
    }
    return {left, right};
}

// The pieces of a later leg's edges that can reach into leg: every segment
// whose round-capped stroke of half width `half` misses the leg's box, or the
// leg's own width at the segment's heights, is left out. The rest is the same
// stroke, so the clip to the leg shows the same pixels for less work.
QPainterPath edgesNear(const QPainterPath &edges, const PreparedLeg &leg, double half)
{
    QPainterPath near;
    bool open = false;
    const QRectF &box = leg.bounds;
    const double left = box.left() - half;
    const double right = box.right() + half;
    const double top = box.top() - half;
    const double bottom = box.bottom() + half;
    for (int e = 0; e + 1 < edges.elementCount(); ++e) {
        const QPainterPath::Element a = edges.elementAt(e);
        const QPainterPath::Element b = edges.elementAt(e + 1);
        // A move starts the other side of the leg; no segment joins it to the point before.
        if (b.isMoveTo()) {
            open = false;
            continue;
        }
        const double lowX = std::min(a.x, b.x);
        const double highX = std::max(a.x, b.x);
        const double lowY = std::min(a.y, b.y);
        const double highY = std::max(a.y, b.y);
        bool reaches = highX >= left && lowX <= right && highY >= top && lowY <= bottom;
        // The box test is cheap and removes most far segments before the rows of the leg are
        // searched.
        if (reaches) {
            const auto [legLeft, legRight] = reachAcross(leg, lowY - half, highY + half);
            reaches = highX >= legLeft - half && lowX <= legRight + half;
        }
        if (!reaches) {
            open = false;
            continue;
        }
        // Neighbouring segments that are kept continue one line and so keep their round joins;
        // after a gap a new line starts.
        if (!open)
            near.moveTo(a.x, a.y);
        near.lineTo(b.x, b.y);
        open = true;
    }
    return near;
}

// Shades leg along the sides of the later legs that touch it. It runs after the leg is painted and
// inside the same cut-out clip, so the strokes darken this leg and not the ones in front.
void paintContactOcclusion(QPainter &painter, const LegsFrame &frame, const PreparedLeg &leg,
                           std::span<const PreparedLeg *const> later)
{
    const ChartMetrics &metrics = *frame.layer.metrics;
    const bool dark = frame.layer.dark;
    const QColor colour = QColor::fromRgba(dark ? 0xFF0E080C : 0xFF4C333B);
    const double yOpaque = metrics.baselineY - metrics.legLength * (dark ? 0.8 : 0.85);
    const double yClear = metrics.baselineY - metrics.legLength * (dark ? 0.99 : 0.992);
    const auto pen = [&](double width, double maxAlpha) {
        QPen p(QBrush(canvas::buildTopFadeGradient(colour, dark, yOpaque, yClear, maxAlpha)), width);
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
        return p;
    };
    const QPen wide = pen(5.4, dark ? 0.14 : 0.08);
    const QPen narrow = pen(2.2, dark ? 0.24 : 0.16);

    // Half of the wide stroke plus one pixel: 2.7 + 1 = 3.7. It selects the segments and also pads
    // the clip band, so neither trims a visible stroke.
    const double reach = wide.widthF() / 2 + 1;
    std::vector<QPainterPath> nearEdges;
    nearEdges.reserve(later.size());
    // Starts inverted and grows to enclose the kept edges, so the clip covers only the heights
    // where there is something to stroke.
    double top = INFINITY;
    double bottom = -INFINITY;
    for (const PreparedLeg *other : later) {
        QPainterPath near = edgesNear(other->edges, leg, reach);
        if (near.isEmpty())
            continue;
        const QRectF box = near.controlPointRect();
        top = std::min(top, box.top() - reach);
        bottom = std::max(bottom, box.bottom() + reach);
        nearEdges.push_back(std::move(near));
    }
    if (nearEdges.empty())
        return;

    painter.save();
    // This context serves the clip alone, so only the outline and its points are filled in.
    EffectContext outline;
    outline.outline = &leg.outline;
    outline.leftPoints = leg.leftPoints;
    outline.rightPoints = leg.rightPoints;
    outline.clipToOutline(painter, top, bottom);
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath &near : nearEdges) {
        painter.strokePath(near, wide);
        painter.strokePath(near, narrow);
    }
    painter.restore();
}

} // namespace

void paintLegs(QPainter &painter, QSizeF size, const LegsLayer &layer, MeshDrawer drawMesh)
{
    if (layer.count <= 0 || !layer.metrics || !layer.atlas || layer.atlas->legs.empty())
        return;

    const bool sunlit = layer.skinStyle == StockingChartStyle::sunlit;
    const LegsFrame frame{layer, StockingColorSpec::of(layer.stockingColor, layer.dark, sunlit), sunlit, drawMesh};

    // All legs are in place before painting starts, because touching holds pointers into this
    // vector and a later push_back could invalidate them.
    std::vector<PreparedLeg> legs;
    legs.reserve(static_cast<std::size_t>(layer.count));
    for (int i = 0; i < layer.count; ++i)
        legs.push_back(prepareLeg(layer, i));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    std::vector<const PreparedLeg *> touching;
    // Limits the cut-out rectangle to the chart and 48 px around it, however far a leg's box
    // extends.
    const QRectF around(-48, -48, size.width() + 96, size.height() + 96);
    for (std::size_t i = 0; i < legs.size(); ++i) {
        touching.clear();
        // Legs are painted in index order, so only those with a higher index can lie in front of
        // this one.
        for (std::size_t k = i + 1; k < legs.size(); ++k) {
            if (legsTouch(legs[i].bounds, legs[k].bounds))
                touching.push_back(&legs[k]);
        }
        // A leg that touches no later one needs neither the cut-outs nor the shading.
        if (touching.empty()) {
            paintLiveLeg(painter, frame, legs[i]);
            continue;
        }
        painter.save();
        // Everything leg i draws lies within its box grown by the texture
        // mesh's margin and the cuff's and strap's overhang, so the cut-out's
        // outer rectangle need not reach further (a smaller clip is cheaper).
        const double reach = 0.3 * layer.metrics->legWidth + 8;
        const QRectF box = legs[i].bounds.adjusted(-reach, -reach, reach, reach) & around;
        // One clip per neighbour, each intersected with the last. Under the odd-even rule, two
        // overlapping outlines in a single path would count as inside again where they cross, and
        // this leg would show through there.
        for (const PreparedLeg *other : touching) {
            QPainterPath cutOut;
            cutOut.setFillRule(Qt::OddEvenFill);
            cutOut.addRect(box);
            cutOut.addPath(other->innerOutline);
            painter.setClipPath(cutOut, Qt::IntersectClip);
        }
        paintLiveLeg(painter, frame, legs[i]);
        paintContactOcclusion(painter, frame, legs[i], touching);
        painter.restore();
    }
    painter.restore();
}

} // namespace stocking_legs

void paintStockingLegs(QPainter &painter, QSizeF size, const LegsLayer &layer)
{
    stocking_legs::paintLegs(painter, size, layer, stocking_legs::drawMeshWithCanvas);
}

// Levels are compared through levelsVersion alone, so a change to them has to come with a new
// version. The rig's state takes no part in the result.
bool legsNeedRepaint(const LegsLayer &before, const LegsLayer &after)
{
    // An empty optional equals only another empty one, so gaining or losing the metrics counts as
    // a change.
    const auto sizeOf = [](const LegsLayer &layer) {
        return layer.metrics ? std::optional<QSizeF>(layer.metrics->size) : std::nullopt;
    };
    return before.levelsVersion != after.levelsVersion || before.count != after.count || before.dark != after.dark ||
           before.skinStyle != after.skinStyle || before.stockingColor != after.stockingColor ||
           before.atlas != after.atlas ||
           std::abs(before.plumpness - after.plumpness) > 1e-4 + stocking_legs::kCompareSlack ||
           sizeOf(before) != sizeOf(after);
}

} // namespace orvane::settings
