/*
 * Turns a leg number, a plumpness and the rig's live frame into left and right edges at a given
 * height. A pose is a small value: an index into a constant table plus optional plump and live
 * settings, with no edge computed until one is asked for. Sampling then runs in layers: a spline
 * through the table's stations, widening by plumpness, the stocking band's pinch, and last the
 * live sway, squeeze and press. The order matters, because the plump and band steps scale with the
 * width handed to them. The with... methods return changed copies and leave the original as it
 * was.
 */
#include "features/settings/presentation/stocking_chart/leg_poses.h"

#include "shared/design/canvas/top_fade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvane::settings {

namespace {

using canvas::smoothstep;

// Gaussian bell: 1 at x = c and about 0.37 at a distance of w, so w must not be zero.
double bump(double x, double c, double w)
{
    const double z = (x - c) / w;
    return std::exp(-(z * z));
}

constexpr int kStations = 13;

// The sampling below reads stations and kneeT; scale and footShift are only handed to callers, and
// scale can be negative, as in the last pose.
struct RestPose {
    std::array<LegStation, kStations> stations;
    double kneeT;
    double scale;
    double footShift;
};

// The six drawn rest poses; pose 3's seventh station sits at 0.525.
constexpr std::array<RestPose, 6> kRestPoses{{
    {{{{0.0, 0.0, 0.52},
       {0.09, -0.04, 0.52},
       {0.18, -0.2, 0.64},
       {0.28, -0.42, 0.78},
       {0.36, -0.5, 0.82},
       {0.45, -0.38, 0.76},
       {0.52, -0.4, 0.84},
       {0.62, -0.6, 0.88},
       {0.73, -0.88, 0.94},
       {0.83, -1.04, 1.02},
       {0.91, -1.08, 1.04},
       {0.97, -1.03, 1.0},
       {1.0, -0.95, 0.92}}},
     0.515,
     1.0,
     -0.04},
    {{{{0.0, -0.48, 0.04},
       {0.09, -0.5, 0.06},
       {0.18, -0.62, 0.22},
       {0.28, -0.76, 0.44},
       {0.36, -0.8, 0.52},
       {0.45, -0.76, 0.38},
       {0.52, -0.84, 0.4},
       {0.62, -0.88, 0.6},
       {0.73, -0.92, 0.9},
       {0.83, -1.0, 1.06},
       {0.91, -1.02, 1.1},
       {0.97, -0.99, 1.04},
       {1.0, -0.91, 0.96}}},
     0.522,
     1.02,
     -0.06},
    {{{{0.0, -0.52, 0.0},
       {0.09, -0.44, 0.12},
       {0.18, -0.46, 0.38},
       {0.28, -0.51, 0.67},
       {0.36, -0.46, 0.84},
       {0.45, -0.25, 0.89},
       {0.52, -0.2, 1.03},
       {0.62, -0.54, 0.94},
       {0.73, -0.84, 0.96},
       {0.83, -1.02, 1.0},
       {0.91, -1.06, 1.02},
       {0.97, -1.02, 0.99},
       {1.0, -0.94, 0.91}}},
     0.515,
     1.05,
     0.12},
    {{{{0.0, 0.0, 0.52},
       {0.09, -0.12, 0.44},
       {0.18, -0.38, 0.46},
       {0.28, -0.67, 0.51},
       {0.36, -0.84, 0.46},
       {0.45, -0.89, 0.25},
       {0.525, -1.03, 0.2},
       {0.62, -0.93, 0.55},
       {0.73, -0.95, 0.85},
       {0.83, -0.99, 1.03},
       {0.91, -1.01, 1.07},
       {0.97, -0.98, 1.03},
       {1.0, -0.9, 0.95}}},
     0.524,
     1.06,
     -0.12},
    {{{{0.0, -0.46, 0.06},
       {0.09, -0.48, 0.08},
       {0.18, -0.6, 0.24},
       {0.28, -0.76, 0.42},
       {0.36, -0.82, 0.48},
       {0.45, -0.7, 0.44},
       {0.52, -0.74, 0.5},
       {0.62, -0.85, 0.63},
       {0.73, -1.0, 0.82},
       {0.83, -1.08, 0.96},
       {0.91, -1.09, 1.02},
       {0.97, -1.04, 0.99},
       {1.0, -0.95, 0.92}}},
     0.515,
     0.96,
     -0.04},
    {{{{0.0, 0.24, 0.76},
       {0.09, 0.18, 0.74},
       {0.18, 0.0, 0.84},
       {0.28, -0.22, 0.96},
       {0.36, -0.32, 0.98},
       {0.45, -0.3, 0.84},
       {0.52, -0.38, 0.86},
       {0.62, -0.56, 0.92},
       {0.73, -0.8, 1.02},
       {0.83, -0.98, 1.06},
       {0.91, -1.03, 1.06},
       {0.97, -1.0, 1.02},
       {1.0, -0.92, 0.94}}},
     0.522,
     -0.82,
     0.08},
}};

const RestPose &restPose(int index)
{
    return kRestPoses[static_cast<std::size_t>(std::clamp(index, 0, 5))];
}

// Uniform Catmull-Rom: runs from p1 at s = 0 to p2 at s = 1, while p0 and p3 shape the slopes
// there.
double catmullRom(double p0, double p1, double p2, double p3, double s)
{
    return 0.5 *
           (2 * p1 + (p2 - p0) * s + (2 * p0 - 5 * p1 + 4 * p2 - p3) * s * s + (3 * p1 - p0 - 3 * p2 + p3) * s * s * s);
}

LegEdges restSample(const RestPose &pose, double t)
{
    const double u = std::clamp(t, 0.0, 1.0);
    const auto &st = pose.stations;
    constexpr int n = kStations - 1;
    int k = -1;
    for (int i = 0; i < n; ++i) {
        if (st[i].t <= u && u <= st[i + 1].t) {
            k = i;
            break;
        }
    }
    if (k < 0) {
        k = 0;
        for (int i = 0; i < n; ++i) {
            if (st[i + 1].t < u)
                k = i;
        }
    }
    // The end stations stand in for the neighbours they lack: k = 0 gives p0 = p1 and k = 11 gives
    // p3 = p2, which keeps the indices inside the table.
    const LegStation &p0 = st[std::max(k - 1, 0)];
    const LegStation &p1 = st[k];
    const LegStation &p2 = st[std::min(k + 1, n)];
    const LegStation &p3 = st[std::min(k + 2, n)];
    const double span = p2.t - p1.t;
    const double s = span <= 0.000001 ? 0.0 : std::clamp((u - p1.t) / span, 0.0, 1.0);
    // The spline passes through its stations; at a station give its exact
    // values rather than the polynomial's rounding of them.
    if (s == 0)
        return {p1.left, p1.right};
    if (s == 1)
        return {p2.left, p2.right};
    return {catmullRom(p0.left, p1.left, p2.left, p3.left, s), catmullRom(p0.right, p1.right, p2.right, p3.right, s)};
}

} // namespace

LegPose LegPose::rest(int index)
{
    return LegPose(std::clamp(index, 0, 5));
}

LegPose LegPose::withPlumpness(bool mirrored, double plumpness) const
{
    // Plumpness always applies to the drawn rest pose underneath; a live
    // deformation is kept.
    LegPose pose = *this;
    const double p = std::clamp(plumpness, 0.0, 1.0);
    // A plumpness that is no number draws the plain shape.
    if (!std::isfinite(p) || std::abs(p - 0.2) < 0.005) {
        if (!m_plump)
            return pose;
        // All three plump fields go back together, so a pose that is not plump reports mirrored()
        // false and plumpness 0.2, whatever was passed in.
        pose.m_plump = false;
        pose.m_mirrored = false;
        pose.m_plumpness = 0.2;
        return pose;
    }
    pose.m_plump = true;
    pose.m_mirrored = mirrored;
    pose.m_plumpness = p;
    return pose;
}

// Tests only the fields that move an edge; a press also needs a side. A frame with none of them
// returns the pose together with any live frame it already carries.
LegPose LegPose::withLive(const LegLiveFrame &frame) const
{
    const bool moves = std::abs(frame.sway) >= 0.0001 || std::abs(frame.squeeze) >= 0.0001 ||
                       (frame.pressSide != 0 && std::abs(frame.press) >= 0.0001);
    if (!moves)
        return *this;
    LegPose pose = *this;
    pose.m_live = true;
    pose.m_frame = frame;
    return pose;
}

std::span<const LegStation> LegPose::stations() const
{
    return restPose(m_rest).stations;
}

double LegPose::kneeT() const
{
    return restPose(m_rest).kneeT;
}

double LegPose::scale() const
{
    return restPose(m_rest).scale;
}

double LegPose::footShift() const
{
    return restPose(m_rest).footShift;
}

LegEdges LegPose::sampleRaw(double t) const
{
    const RestPose &rest = restPose(m_rest);
    LegEdges e = restSample(rest, t);
    if (!m_plump)
        return e;

    const double u = std::clamp(t, 0.0, 1.0);
    // Plumpness 0.2 maps to 0 and 0.65 or more to 1; below 0.2 b is negative and the leg gets
    // slimmer.
    const double b = std::clamp((m_plumpness - 0.2) / 0.45, -1.22, 1.0);
    // Most on the thigh, a calf bulge, a little at the knee, least at the foot.
    const double f = std::clamp(0.92 * smoothstep(0.46, 0.84, u) + 0.14 + 0.85 * bump(u, 0.34, 0.14) +
                                    0.52 * bump(u, rest.kneeT, 0.08),
                                0.14, 1.15);
    const double g = std::clamp(1 + 0.145 * b * f, 0.76, 1.19);
    // h is the width to add. In the first pose at t = 1 with plumpness 0.65, g is about 1.154, so
    // the width of 1.87 grows by 0.287 and the edges go from −0.95 and 0.92 to about −1.145 and
    // 1.012.
    const double h = (e.right - e.left) * (g - 1);
    // Extra width goes mostly to one side, swapped for a mirrored leg. Slimming is split evenly,
    // so mirroring makes no difference there.
    if (h > 0) {
        if (m_mirrored)
            return {e.left - 0.32 * h, e.right + 0.68 * h};
        return {e.left - 0.68 * h, e.right + 0.32 * h};
    }
    return {e.left - h / 2, e.right + h / 2};
}

LegEdges LegPose::sampleBand(double t, double stockingLevel) const
{
    const LegEdges e = sampleRaw(t);
    if (stockingLevel <= 0.14)
        return e;
    const double w = smoothstep(0.42, 0.7, stockingLevel);
    if (w <= 0.01)
        return e;
    // x is the height above the band's edge: the leg swells just above it (overhang), narrows
    // sharply at it (pinch) and is pressed in more gently below it (compression).
    const double x = std::clamp(t, 0.0, 1.0) - stockingLevel;
    const double pinch = bump(x, -0.004, 0.024);
    const double overhang = x > -0.008 ? bump(x, 0.036, x > 0.036 ? 0.105 : 0.032) : 0.0;
    const double compression = x < 0 ? 0.34 * smoothstep(-0.22, -0.018, x) : 0.0;
    const double k = m_plump ? std::clamp(0.52 * m_plumpness + 0.72, 0.68, 1.28) : 1.0;
    // Positive d widens, negative d narrows. On a plain pose at level 0.7 and x = 0 the bracket is
    // about −0.6, so each edge moves in by about 2.9% of the width.
    const double d = (0.36 * overhang - 0.72 * pinch - compression) * (e.right - e.left) * 0.5 * (0.02 + 0.076 * w) * k;
    return {e.left - d, e.right + d};
}

LegEdges LegPose::sample(double t, double stockingLevel) const
{
    LegEdges e = sampleBand(t, stockingLevel);
    if (!m_live)
        return e;

    const double u = std::clamp(t, 0.0, 1.0);
    const LegLiveFrame &fr = m_frame;
    // The top of the leg leans most, the foot least.
    const double sway = fr.sway * std::sin(0.62 * std::numbers::pi * u);
    // The sine is 0 at the foot, peaks near u = 0.81 and is still about 0.93 at u = 1. Both edges
    // take the same shift, so the width is kept.
    e.left += sway;
    e.right += sway;

    if (std::abs(fr.squeeze) > 0.0001) {
        // Knees toward the partner leg, feet slightly away.
        const double c = fr.squeeze * (bump(u, kneeT(), 0.17) - 0.18 * (1 - smoothstep(0, 0.28, u)));
        e.left += c;
        e.right += c;
    }

    if (fr.pressSide != 0 && std::abs(fr.press) > 0.0001) {
        const double h = fr.contactT;
        // A dent with a slight rim above and below, none on the shin and foot.
        const double m = (bump(u, h, 0.072) - 0.26 * (bump(u, h + 0.095, 0.062) + bump(u, h - 0.095, 0.062))) *
                         smoothstep(0.18, 0.38, u);
        // A rebound (press below 0) counts 0.45 as much and stops at −0.35, reached at a press of
        // about −0.78.
        const double v = fr.press >= 0 ? std::clamp(fr.press, 0.0, 1.0) : std::clamp(0.45 * fr.press, -0.35, 0.0);
        const double deep = 0.17 * v * m;
        const double shallow = 0.04 * v * m;
        // The touched edge gives way by deep while the far edge moves the same way by shallow.
        // With contact at 0.72, m is about 0.95 there, so a full press from the left moves the
        // left edge in by 0.16 and the right edge out by 0.04.
        if (fr.pressSide < 0) {
            e.left += deep;
            e.right += shallow;
        } else {
            e.right -= deep;
            e.left -= shallow;
        }
    }

    // Keeps a deformed leg at least 0.36 wide around its middle: edges at 0.1 and 0.3 become 0.02
    // and 0.38.
    if (e.right - e.left < 0.36) {
        const double mid = (e.left + e.right) / 2;
        return {mid - 0.18, mid + 0.18};
    }
    return e;
}

// The second remainder keeps negative indices in range: −1 gives rest pose 5. Index 7 gives pose
// 1, mirrored when paired.
LegPose poseFor(int index, bool paired, double plumpness)
{
    const int rest = ((index % 6) + 6) % 6;
    return LegPose::rest(rest).withPlumpness(paired && index % 2 != 0, plumpness);
}

} // namespace orvane::settings
