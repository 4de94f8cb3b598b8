#pragma once

#include "features/settings/presentation/stocking_chart/leg_physics.h"

#include <span>

namespace orvane::settings {

// The silhouette of one chart leg: for every height t (0 at the tip of the
// foot, 1 at the top of the thigh) its left and right edge, in leg widths from
// the leg's centre line. Six drawn rest poses are cycled over the legs; a pose
// can be made fuller or slimmer (plumpness), deformed by the rig's live frame
// and pinched by the stocking's top band. t outside 0..1 is clamped.

struct LegStation {
    double t;
    double left;
    double right;
};

struct LegEdges {
    double left = 0;
    double right = 0;

    friend bool operator==(const LegEdges &, const LegEdges &) = default;
};

// A value: a rest pose, optionally made plump, optionally deformed live.
class LegPose {
public:
    // Rest pose number index (0..5).
    static LegPose rest(int index);

    // p = clamp(plumpness, 0, 1): the pose itself within 0.005 of 0.2, else a
    // plump pose (mirrored: the odd leg of a pair).
    LegPose withPlumpness(bool mirrored, double plumpness) const;
    // The pose itself when the frame moves nothing (sway, squeeze and the
    // press all below 0.0001), else the pose deformed by the frame.
    LegPose withLive(const LegLiveFrame &frame) const;

    // The bare silhouette (rest or plump), without the band or live terms.
    LegEdges sampleRaw(double t) const;
    // With the stocking band's pinch at stockingLevel and the live deformation.
    LegEdges sample(double t, double stockingLevel = 0) const;

    int restIndex() const { return m_rest; }
    bool isPlump() const { return m_plump; }
    bool isLive() const { return m_live; }
    double plumpness() const { return m_plumpness; }
    bool mirrored() const { return m_mirrored; }
    const LegLiveFrame &frame() const { return m_frame; }

    std::span<const LegStation> stations() const;
    double kneeT() const;
    double scale() const;
    double footShift() const;

private:
    explicit LegPose(int rest) : m_rest(rest) {}
    LegEdges sampleBand(double t, double stockingLevel) const;

    int m_rest = 0;
    bool m_plump = false;
    bool m_mirrored = false;
    double m_plumpness = 0.2;
    bool m_live = false;
    LegLiveFrame m_frame;
};

// Rest pose index mod 6, with plumpness; mirrored for the odd leg of a pair.
LegPose poseFor(int index, bool paired, double plumpness);

} // namespace orvane::settings
