/*
 * Draws sharks into a grid of character cells by measuring how far each cell lies from a bent
 * spine. For each shark, rasterizeSharks bends the spine, derives arc lengths, segments and fin
 * lengths, then asks sampleShark about the centre and corners of nearby cells. sampleShark reads
 * that state and leaves its answer in the sample members, which the next call overwrites. The
 * tables and half-width functions supply each kind's outline, and extent bounds it so that distant
 * cells drop out early. The per-shark state must be complete before the first sample is taken.
 */
#include "shared/design/ascii_ocean/ocean_renderer.h"
#include "shared/design/ascii_ocean/shark_shapes.h"
#include "shared/design/canvas/top_fade.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvane::ocean {

namespace {

using std::numbers::pi;

// The profile in four stretches: a rounded snout, the shoulders, the taper and the tail.
struct Profile {
    // The stretches end at a, b, c and 1. Width rises to w0 with exponent p, gains dw by b, then
    // falls by wt to r with exponent q. The taper starts at r + wt, so w0 + dw must equal that sum
    // or the outline jumps at b; for classic, 0.09 + 0.016 and 0.019 + 0.087 both give 0.106. The
    // same figure is the kind's widest value in the shape table, so change them together.
    double a, p, w0, b, dw, c, q, wt, r;
};

// Expects u from 0 to 1. A negative u would raise a negative sine to a fractional power and yield
// NaN, which is why callers clamp first. The tail callback gets its own 0 to 1 position, measured
// from c to the tip.
template <typename Tail> double profile(const Profile &k, double u, Tail tail)
{
    if (u < k.a)
        return k.w0 * std::pow(std::sin(u / k.a * pi / 2), k.p);
    if (u < k.b)
        return k.w0 + k.dw * canvas::smoothstep(k.a, k.b, u);
    if (u < k.c)
        return k.r + k.wt * std::pow(1 - (u - k.b) / (k.c - k.b), k.q);
    return tail((u - k.c) / (1 - k.c));
}

constexpr Profile classicProfile{0.13, 0.95, 0.09, 0.3, 0.016, 0.84, 1.25, 0.087, 0.019};
constexpr Profile tigerProfile{0.13, 0.45, 0.1, 0.3, 0.014, 0.84, 1.2, 0.095, 0.019};
constexpr Profile makoProfile{0.17, 1.5, 0.088, 0.32, 0.012, 0.86, 1.45, 0.086, 0.014};
constexpr Profile nurseProfile{0.08, 0.4, 0.085, 0.3, 0.02, 0.72, 1.1, 0.083, 0.022};
constexpr Profile zebraProfile{0.1, 0.7, 0.075, 0.28, 0.025, 0.55, 1.1, 0.078, 0.022};
constexpr Profile thresherProfile{0.08, 0.75, 0.07, 0.2, 0.02, 0.48, 1.3, 0.078, 0.012};

constexpr Head hammerHead{0.17, 0.035, 0.09, 0.0};
constexpr Head greatHammerHead{0.21, 0.006, 0.085, 0.014};

// Indexed by the value of SharkKind: classic, hammerhead, zebra, tiger,
// greathammer, mako, thresher, nurse.
// clang-format off
const std::array<Shape, sharkKindCount> shapes = {{
    // halfWidth, widest, pectoral, notched, pelvic, caudal, dorsal, dorsal2, head, has eyes, eyes, gills, tint, marks
    {classicHalfWidth,      0.106, {0.15, 0.43, 0.55, 0.26}, true,  {0.57, 0.65, 0.69, 0.085}, 0.085, {0.33, 0.47}, {0.71, 0.76}, nullptr,          true,  {0.1, 0.14},   {0.19, 0.29}, {0.92, 0.97, 1.05}, nullptr},
    {hammerHalfWidth,       0.106, {0.17, 0.4, 0.5, 0.22},   true,  {0.56, 0.63, 0.67, 0.075}, 0.11,  {0.28, 0.44}, {0.7, 0.74},  &hammerHead,      false, {0, 0},        {0.16, 0.26}, {0.96, 0.98, 0.9},  nullptr},
    {zebraHalfWidth,        0.1,   {0.12, 0.3, 0.36, 0.19},  false, {0.42, 0.48, 0.51, 0.065}, 0,     {0.36, 0.44}, {0.49, 0.53}, nullptr,          true,  {0.06, 0.09},  {0.13, 0.2},  {1.08, 0.97, 0.74}, nullptr},
    {tigerHalfWidth,        0.114, {0.15, 0.42, 0.53, 0.25}, true,  {0.57, 0.65, 0.69, 0.085}, 0.095, {0.33, 0.46}, {0.71, 0.75}, nullptr,          true,  {0.08, 0.12},  {0.19, 0.28}, {1.02, 0.95, 0.84}, nullptr},
    {greatHammerHalfWidth,  0.11,  {0.16, 0.38, 0.49, 0.24}, true,  {0.55, 0.62, 0.67, 0.085}, 0.13,  {0.24, 0.45}, {0.68, 0.74}, &greatHammerHead, false, {0, 0},        {0.15, 0.25}, {0.86, 0.93, 1.02}, nullptr},
    {makoHalfWidth,         0.1,   {0.18, 0.4, 0.5, 0.21},   true,  {0.58, 0.64, 0.68, 0.06},  0.13,  {0.34, 0.45}, {0.76, 0.79}, nullptr,          true,  {0.11, 0.15},  {0.2, 0.3},   {0.78, 0.9, 1.2},   nullptr},
    {thresherHalfWidth,     0.09,  {0.12, 0.27, 0.36, 0.2},  true,  {0.37, 0.41, 0.44, 0.045}, 0,     {0.24, 0.32}, {0.45, 0.47}, nullptr,          true,  {0.05, 0.1},   {0.11, 0.18}, {1.0, 0.9, 1.08},   nullptr},
    {nurseHalfWidth,        0.105, {0.16, 0.34, 0.4, 0.17},  false, {0.45, 0.52, 0.55, 0.075}, 0,     {0.5, 0.58},  {0.63, 0.69}, nullptr,          true,  {0.05, 0.075}, {0.14, 0.22}, {1.1, 0.96, 0.76},  nullptr},
}};
// clang-format on

bool within(double v, const std::array<double, 2> &range)
{
    return v > range[0] && v < range[1];
}

// Whether (x, y) lies inside the triangle abc or on one of its edges.
bool inTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy)
{
    // Each cross product tells which side of one edge the point is on. Mixed signs mean outside,
    // so the corners may be given in either winding order, and a zero counts as neither sign,
    // which keeps the edges inside.
    const double d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
    const double d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
    const double d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Round halves away from zero, as an integer-valued double clamped to a
// range any hash input converts from safely.
double roundedKey(double v)
{
    // NaN and infinities become 0, since clamping would let a NaN through. The limit of 1e15 is
    // below 2^53, so every key is still an exact integer.
    return std::isfinite(v) ? std::clamp(std::round(v), -1.0e15, 1.0e15) : 0.0;
}

} // namespace

double classicHalfWidth(double u)
{
    // The sine term swells the tail between its ends: halfway along, the width is 0.0095 + 0.012 =
    // 0.0215, a little more than the 0.019 at its root. The first constant matches the profile's r
    // so that the taper runs on smoothly.
    return profile(classicProfile, u, [](double s) { return 0.019 * (1 - s) + 0.012 * std::sin(pi * s); });
}

double tigerHalfWidth(double u)
{
    return profile(tigerProfile, u, [](double s) { return 0.019 * (1 - s) + 0.012 * std::sin(pi * s); });
}

double makoHalfWidth(double u)
{
    return profile(makoProfile, u, [](double s) { return 0.014 * (1 - s) + 0.01 * std::sin(pi * s); });
}

double nurseHalfWidth(double u)
{
    // Squaring s holds the width longer than a straight taper does: halfway along it is 0.022 *
    // 0.75 + 0.014 = 0.0305, against 0.025 with a linear term.
    return profile(nurseProfile, u, [](double s) { return 0.022 * (1 - s * s) + 0.014 * std::sin(pi * s); });
}

double zebraHalfWidth(double u)
{
    return profile(zebraProfile, u, [](double s) { return 0.022 * (1 - s * s) + 0.012 * std::sin(pi * s); });
}

double thresherHalfWidth(double u)
{
    // The sine stops at 0.9 pi and 0.002 is added, so this tail still has a half-width of about
    // 0.0039 at its tip instead of closing to zero.
    return profile(thresherProfile, u,
                   [](double s) { return 0.012 * (1 - s) + 0.006 * std::sin(0.9 * pi * s) + 0.002; });
}

double hammerHalfWidth(double u)
{
    // The width is constant from the very snout instead of growing from zero, which leaves a blunt
    // front under the separately tested head. From there it climbs to 0.045 + 0.061 = 0.106, the
    // widest value in the table.
    if (u < 0.06)
        return 0.045;
    if (u < 0.3)
        return 0.045 + 0.061 * canvas::smoothstep(0.06, 0.3, u);
    return 0.92 * classicHalfWidth(u);
}

double greatHammerHalfWidth(double u)
{
    if (u < 0.05)
        return 0.04;
    if (u < 0.3)
        return 0.04 + 0.07 * canvas::smoothstep(0.05, 0.3, u);
    return 0.95 * classicHalfWidth(u);
}

const Shape &shapeOf(SharkKind kind)
{
    // A kind beyond the table falls back to the last entry, so the lookup stays in bounds.
    return shapes[std::min<std::size_t>(std::size_t(kind), sharkKindCount - 1)];
}

// Caches each segment's vector and squared length for sampleShark, so it has to run again whenever
// bent changes.
void OceanRenderer::prepareSegments()
{
    for (int i = 0; i + 1 < Shark::spinePoints; ++i) {
        segDx[i] = double(bent[2 * i + 2]) - bent[2 * i];
        segDy[i] = double(bent[2 * i + 3]) - bent[2 * i + 1];
        const double m = segDx[i] * segDx[i] + segDy[i] * segDy[i];
        // Two coinciding points would make the projection divide by zero. With 1 as the divisor
        // the projection is 0, and the segment acts as a single point.
        segM[i] = m == 0 ? 1 : m;
    }
}

// The pose comes from each shark's own phase; t only drives the shade flicker. Sharks are drawn in
// list order, and a later one overwrites the cells it shares with an earlier one.
void OceanRenderer::rasterizeSharks(const std::vector<Shark> &sharks, double t)
{
    // Cleared before the early return, so part 0 marks a cell with no shark. The other cell arrays
    // are not reset; their values belong to a shark of this pass only where part is nonzero.
    std::fill(part.begin(), part.end(), std::uint8_t(0));
    if (cols == 0 || rows == 0)
        return;
    const double diag = std::sqrt(cellW * cellW + cellH * cellH);
    const double flicker = std::floor(6 * t);
    // The four corner samples of a cell, as fractions of its width and height.
    constexpr std::array<std::array<double, 2>, 4> corners = {{{0.25, 0.3}, {0.75, 0.3}, {0.25, 0.72}, {0.75, 0.72}}};

    for (const Shark &shark : sharks) {
        const double L = shark.length;
        shape = &shapeOf(shark.kind);
        kind = shark.kind;
        sharkId = shark.id;
        // Speeds of 24 and below share the weakest swing, and those of 84 and above the strongest.
        const double amp = clampValue(shark.speed / 60, 0.4, 1.4);

        // The swimming wave: small at the snout, growing towards the tail and
        // running backwards along the body as the phase advances.
        constexpr int last = Shark::spinePoints - 1;
        for (int j = 0; j <= last; ++j) {
            // The direction at a point comes from its two neighbours; the end points use
            // themselves in place of the missing one.
            const int a = std::max(j - 1, 0);
            const int b = std::min(j + 1, last);
            const double dx = shark.spineX(a) - shark.spineX(b);
            const double dy = shark.spineY(a) - shark.spineY(b);
            double n = std::sqrt(dx * dx + dy * dy);
            if (n == 0)
                n = 1;
            const double u = double(j) / last;
            // The swing peaks at 0.005 of the length at the snout and 0.05 at the tail, times amp.
            // At full amp the tail therefore moves up to 0.07 of the length to either side, along
            // the spine's normal.
            const double w = 0.05 * L * (0.9 * std::pow(u, 1.8) + 0.1) * amp * std::sin(shark.phase - 5.2 * u);
            bent[2 * j] = float(shark.spineX(j) + (-dy / n) * w);
            bent[2 * j + 1] = float(shark.spineY(j) + (dx / n) * w);
        }
        // Measured on the bent points, not the original spine, so that u runs from 0 to 1 along
        // the body as it is drawn. This needs the whole bend finished first.
        arc[0] = 0;
        for (int j = 1; j <= last; ++j) {
            const double dx = double(bent[2 * j]) - bent[2 * j - 2];
            const double dy = double(bent[2 * j + 1]) - bent[2 * j - 1];
            arc[j] = float(arc[j - 1] + std::sqrt(dx * dx + dy * dy));
        }
        // Avoids 0 / 0 when all points coincide; every u is then 0.
        arcTotal = arc[last] == 0 ? 1.0 : double(arc[last]);
        prepareSegments();

        // Turning shortens one pectoral fin and lengthens the other by up to 35 percent; a turn
        // rate of 1 gives 0.45 and is cut to 0.35. sampleShark uses finB on the positive side of
        // the spine and finA on the other.
        const double lean = clampValue(0.45 * shark.turnRate, -0.35, 0.35);
        const double fin = L * shape->pectoral[3] * (1 + 0.06 * std::sin(0.5 * shark.phase));
        finB = fin * (1 - lean);
        finA = fin * (1 + lean);
        // No part of the outline lies farther from the spine than this.
        reach = std::max({shape->widest * L, finA, finB, shape->pelvic[3] * L, shape->caudal * L,
                          shape->head ? shape->head->halfSpan * L : 0.0}) +
                1e-6;

        double minX = bent[0], maxX = bent[0], minY = bent[1], maxY = bent[1];
        for (int j = 1; j <= last; ++j) {
            minX = std::min<double>(minX, bent[2 * j]);
            maxX = std::max<double>(maxX, bent[2 * j]);
            minY = std::min<double>(minY, bent[2 * j + 1]);
            maxY = std::max<double>(maxY, bent[2 * j + 1]);
        }
        const double m = 0.36 * L;
        const double bounds[] = {(minX - m) / cellW, (maxX + m) / cellW, (minY - m) / cellH, (maxY + m) / cellH};
        // Converting NaN or infinity to int is undefined, and clamping does not remove a NaN, so
        // such a shark is skipped.
        if (!std::all_of(std::begin(bounds), std::end(bounds), [](double v) { return std::isfinite(v); }))
            continue;
        // Clamped as doubles first so that a far-off shark converts safely.
        const int c0 = int(std::clamp(std::floor(bounds[0]), 0.0, double(cols)));
        // The lower limit of -1 here and the upper limit of cols on c0 let an off-grid shark
        // produce an empty range. Left of the grid gives 0 and -1, right of it cols and cols - 1.
        const int c1 = int(std::clamp(std::floor(bounds[1]), -1.0, double(cols - 1)));
        const int r0 = int(std::clamp(std::floor(bounds[2]), 0.0, double(rows)));
        const int r1 = int(std::clamp(std::floor(bounds[3]), -1.0, double(rows - 1)));
        if (c0 > c1 || r0 > r1)
            continue;

        const auto kindIndex = std::uint8_t(shark.kind);
        const auto scale = float(shark.scale);
        // A centre farther than this from the spine is off the shark and
        // rejected; each row only visits the columns some segment may reach.
        const double rejectBeyond = std::min(m, reach) + diag;
        for (int row = r0; row <= r1; ++row) {
            const double y = cellH * (row + 0.5);
            // Starting from an inverted interval means that a row no segment comes near keeps lo >
            // hi and is skipped.
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            for (int i = 0; i < last; ++i) {
                const double ya = bent[2 * i + 1], yb = bent[2 * i + 3];
                if (y < std::min(ya, yb) - rejectBeyond || y > std::max(ya, yb) + rejectBeyond)
                    continue;
                const double xa = bent[2 * i], xb = bent[2 * i + 2];
                lo = std::min(lo, std::min(xa, xb) - rejectBeyond);
                hi = std::max(hi, std::max(xa, xb) + rejectBeyond);
            }
            if (lo > hi)
                continue;
            // One column of slack on either side against rounding.
            const int from = std::max(c0, int(std::clamp(std::floor(lo / cellW - 0.5), -1.0, double(cols))) - 1);
            const int to = std::min(c1, int(std::clamp(std::ceil(hi / cellW - 0.5), -1.0, double(cols))) + 1);
            for (int column = from; column <= to; ++column) {
                const bool centreOn = sampleShark(cellW * (column + 0.5), cellH * (row + 0.5), L);
                // The extent never exceeds the reach, so a centre beyond the
                // reach by a diagonal is rejected without measuring it.
                if (!centreOn &&
                    (sampleDist > m + diag || sampleDist > reach + diag || sampleDist > extent(sampleU, L) + diag))
                    continue;
                // The corner samples below overwrite all of these members, so the centre's results
                // are copied first.
                const int centrePart = samplePart;
                const double centreShade = sampleShade;
                const double centreU = sampleU;
                const double centreLateral = sampleLateral;
                const int k = sampleSeg;
                int hits = centreOn ? 1 : 0;
                // Corners lie close to the centre, so only the centre's nearest segment and two on
                // either side are searched.
                for (const auto &corner : corners)
                    if (sampleShark(cellW * (column + corner[0]), cellH * (row + corner[1]), L, std::max(k - 2, 0),
                                    std::min(k + 2, last - 1)))
                        ++hits;
                if (hits == 0)
                    continue;
                const std::size_t cell = std::size_t(row * cols + column);
                // The keys are positions on the body, not on the grid, so the texture travels with
                // the shark. At u = 0.5 the first key is 26; the second steps once per 0.9 of a
                // cell width away from the spine.
                const double texture =
                    hash3(roundedKey(52 * centreU), roundedKey(centreLateral / (0.9 * cellW)), sharkId);
                // The factor is 2^32 - 1, so even a texture of exactly 1 fits into 32 bits.
                cellHash[cell] = std::uint32_t(std::floor(texture * 4294967295.0));
                cellScale[cell] = scale;
                cellKind[cell] = kindIndex;
                // A solid cell needs its centre and at least two corners, 3 of 5 samples. Anything
                // less becomes part 2, whose shade is the coverage: four corners without the
                // centre give 0.8.
                if (centreOn && hits / 5.0 >= 0.6) {
                    part[cell] = std::uint8_t(centrePart);
                    shade[cell] = float(clampValue(centreShade + 0.06 * (hash3(column, row, flicker) - 0.5), 0, 1));
                } else {
                    part[cell] = 2;
                    shade[cell] = float(hits / 5.0);
                }
            }
        }
    }
}

// Finds the nearest spine segment in from..to, turns the point into a position along the body and
// a distance from it, and tests the parts from top to bottom. The first match wins, so the order
// decides what covers what. Parts are 1 for skin, 3 for fins, 4 for the dorsal ridge, 5 for eyes
// and 6 for marked spots.
bool OceanRenderer::sampleShark(double px, double py, double L, int from, int to)
{
    double best = std::numeric_limits<double>::infinity();
    int k = from;
    double side = 1, e = 0, f = 0, u = 0;
    for (int i = from; i <= to; ++i) {
        const double ax = bent[2 * i], ay = bent[2 * i + 1];
        const double dx = segDx[i], dy = segDy[i], m = segM[i];
        double o = ((px - ax) * dx + (py - ay) * dy) / m;
        o = o < 0 ? 0 : (o > 1 ? 1 : o);
        const double qx = px - (ax + o * dx), qy = py - (ay + o * dy);
        const double q = qx * qx + qy * qy;
        // Written as a negation so that a NaN distance is skipped too. On a tie the earlier
        // segment is kept.
        if (!(q < best))
            continue;
        best = q;
        k = i;
        side = dx * (py - ay) - dy * (px - ax) >= 0 ? 1 : -1;
        const double len = std::sqrt(m);
        // e and f are the y and x components of the unit normal pointing from the spine towards
        // the point; the shading below uses them as the facing of the flank.
        e = side * dx / len;
        f = -side * dy / len;
        u = (arc[i] + o * len) / arcTotal;
    }
    const double dist = std::sqrt(best);
    sampleSeg = k;
    sampleDist = dist;
    sampleU = u;
    sampleLateral = side * dist;
    samplePart = 0;
    sampleShade = 0;
    if (dist > reach)
        return false; // beyond every part of the outline
    const Shape &s = shape ? *shape : shapeOf(kind);
    const double hw = s.halfWidth(u) * L;
    const double along = u * L;

    // The sum is the farthest back the head can end, which spares the rest of the body the curve
    // test. The head comes before the body because it lies over it.
    if (s.head && along < L * (s.head->sweep + s.head->chord + s.head->notch)) {
        const Head &head = *s.head;
        const double B = dist / (L * head.halfSpan);
        // B is 0 at the midline and 1 at the tips. The sweep term pushes the front back towards
        // the tips, while the notch term acts only within B < 0.14. For the great hammerhead the
        // front starts 0.014 of the length back at the midline.
        const double front = L * head.sweep * B * B + L * head.notch * std::max(0.0, 1 - B / 0.14);
        if (B <= 1 && along >= front && along <= front + L * head.chord * (1 - 0.2 * B * B * B * B)) {
            if (B > 0.84) {
                samplePart = 5;
                sampleShade = 0;
            } else {
                samplePart = 1;
                sampleShade = 0.62 - 0.2 * B + (along < front + 0.012 * L ? 0.1 : 0);
            }
            return true;
        }
    }

    if (dist <= hw) {
        const double nd = hw == 0 ? dist : dist / hw;
        // Brightest around the midline, at 0.58, and darker outwards, with light coming from
        // smaller x and y. At the very edge a flank facing the light gets 0.42 and the opposite
        // one -0.1, which rasterizeSharks clamps to 0.
        const double v = 0.58 - 0.42 * nd * nd + 0.26 * nd * (-0.8 * e - 0.6 * f);
        if (within(u, s.dorsal) && nd < 0.3) {
            samplePart = 4;
            sampleShade = 1;
        } else if (within(u, s.dorsal2) && nd < 0.4) {
            samplePart = 1;
            sampleShade = std::max(v, 0.82);
        } else if (s.hasEyes && within(u, s.eyes) && nd > 0.6) {
            samplePart = 5;
            sampleShade = 0;
        } else if (within(u, s.gills) && nd > 0.58) {
            samplePart = 1;
            // Splits the stretch into five bands, of which 0, 2 and 4 are darkened. With gills
            // from 0.19 to 0.29, u = 0.2 falls in band 0 and is dark, while u = 0.22 falls in band
            // 1 and keeps the skin shade.
            const double band = std::floor((u - s.gills[0]) / (s.gills[1] - s.gills[0]) * 5);
            sampleShade = std::fmod(band, 2) == 1 ? v : 0.45 * v;
        } else if (u < 0.05) {
            samplePart = 1;
            sampleShade = std::max(v, 0.7);
        } else {
            samplePart = s.marks && s.marks(u, sampleLateral, L) ? 6 : 1;
            sampleShade = v;
        }
        return true;
    }

    const double fin = side > 0 ? finB : finA;
    const auto &pec = s.pectoral;
    // Fins are tested in unfolded coordinates, along the body and away from it, so one triangle
    // serves both sides. The second triangle cuts a sliver from the trailing edge: for classic its
    // inner corner is at 0.47 along, where the straight edge would be at 0.496.
    if (inTriangle(along, dist, pec[0] * L, 0, pec[1] * L, 0, pec[2] * L, fin) &&
        !(s.notched && inTriangle(along, dist, pec[1] * L, 0, (pec[1] + 0.33 * (pec[2] - pec[1])) * L, 0.55 * fin,
                                  pec[2] * L, fin))) {
        samplePart = s.marks && s.marks(u, sampleLateral, L) ? 6 : 3;
        // Fades from 0.6 next to the spine to 0.38 at the fin's full length.
        sampleShade = 0.38 + 0.22 * (1 - clampValue(fin == 0 ? 1 : dist / fin, 0, 1));
        return true;
    }
    const auto &pel = s.pelvic;
    if (inTriangle(along, dist, pel[0] * L, 0, pel[1] * L, 0, pel[2] * L, pel[3] * L)) {
        samplePart = 3;
        sampleShade = 0.36;
        return true;
    }
    if (s.caudal > 0 && inTriangle(along, dist, 0.86 * L, 0, 0.95 * L, 0, L, s.caudal * L)) {
        samplePart = 3;
        sampleShade = 0.36;
        return true;
    }
    return false;
}

// An upper estimate of the outline's distance from the spine near u, used to reject cells. The
// 0.04 margins allow for corners that project to a slightly different u than the centre. It
// ignores the side and takes the longer pectoral fin, and it relies on finA and finB of the
// current shark.
double OceanRenderer::extent(double u, double L) const
{
    const Shape &s = shape ? *shape : shapeOf(kind);
    double e = 0;
    for (const double v : {u - 0.04, u, u + 0.04})
        e = std::max(e, s.halfWidth(clampValue(v, 0, 1)) * L);
    if (u >= s.pectoral[0] - 0.04 && u <= s.pectoral[2] + 0.04)
        e = std::max({e, finA, finB});
    if (u >= s.pelvic[0] - 0.04 && u <= s.pelvic[2] + 0.04)
        e = std::max(e, L * s.pelvic[3]);
    // The tail lobes' root starts at 0.86, less the same margin.
    if (s.caudal > 0 && u >= 0.82)
        e = std::max(e, L * s.caudal);
    if (s.head && u <= s.head->sweep + s.head->chord + s.head->notch + 0.04)
        e = std::max(e, L * s.head->halfSpan);
    return e;
}

} // namespace orvane::ocean
