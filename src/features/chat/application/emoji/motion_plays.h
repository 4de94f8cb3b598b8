#pragma once

// The process-wide budget of decorative one-shot animations: every animated
// emoji and every mascot draws from the same count. At most `limit` plays
// start on their own; a play the user asked for (a tap) starts regardless.

namespace orvane::chat {

inline constexpr int kMotionPlayLimit = 10;

// How many one-shot plays hold a unit right now (never below 0).
int activeMotionPlays();

// One holder's claim on the budget: at most one unit, given back exactly once,
// by release() or by the destructor, whichever comes first.
class MotionPlayUnit {
public:
    MotionPlayUnit() = default;
    ~MotionPlayUnit() { release(); }
    MotionPlayUnit(const MotionPlayUnit &) = delete;
    MotionPlayUnit &operator=(const MotionPlayUnit &) = delete;

    bool held() const { return m_held; }
    // Takes a unit unless one is already held. A play that is not forced is
    // refused while the budget is spent; then nothing is taken. True when a
    // unit is held afterwards.
    bool acquire(bool force);
    // Gives the unit back, if one is held.
    void release();

private:
    bool m_held = false;
};

} // namespace orvane::chat
