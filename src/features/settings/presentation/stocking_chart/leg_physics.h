#pragma once

#include <QObject>
#include <vector>

namespace orvane::settings {

// The springs behind the storage chart's legs: they lean toward the pointer,
// flinch when poked, wobble after a rub, press together in pairs, blush when
// touched, and let a stocking be dragged and snap back. Lateral amounts are in
// leg widths, heights in fractions of the leg's length, times in seconds.

struct LegSpring {
    double stiffness = 0;
    double damping = 0;
    double value = 0;
    double velocity = 0;
    double target = 0;

    bool active() const;
    // Two half steps (semi-implicit Euler), then a snap to the target once
    // both the offset and the velocity are below 0.0001.
    void step(double dt);
    // velocity += dv, clamped to lo..hi.
    void kick(double dv, double lo, double hi);
};

struct LegPhysics {
    LegSpring press{210, 14.5};
    LegSpring sway{145, 10.6};
    LegSpring pull{235, 12.2};
    LegSpring jiggle{155, 6.8};
    double pressSide = 0;
    double contactT = 0.72;
    double blush = 0;
    double blushTarget = 0;
    double tilt = 0;
    double tiltTarget = 0;

    // Whether the leg is still moving.
    bool step(double dt);
};

struct PairPhysics {
    LegSpring squeeze{155, 11};
};

// One leg's live state as the painter reads it.
struct LegLiveFrame {
    double sway = 0;
    double squeeze = 0;
    double press = 0;
    double pressSide = 0;
    double contactT = 0.72;
    double stockingPull = 0;
    double blush = 0;
    double tilt = 0;
    double jiggle = 0;

    friend bool operator==(const LegLiveFrame &, const LegLiveFrame &) = default;
};

class LegRig : public QObject {
    Q_OBJECT

public:
    explicit LegRig(int count, QObject *parent = nullptr);

    // Fresh physics for max(count, 1) legs and their pairs; ends any drag.
    void resize(int count);
    // Advances everything by dt and emits changed(); true while anything moves
    // (or idle sway is on). Allocates nothing.
    bool tick(double dt);
    // Idle sway is on, nothing is held and nothing moves.
    bool isPureIdle() const;
    // The rest frame for an index outside the legs.
    LegLiveFrame frameOf(int index, bool paired) const;

    void poke(int index, double side, double direction, double strength, double contactHeight);
    void onHover(int index, double relX, double t);
    void onHoverExitAll();
    void startPan(int index, double relX, double t);
    void updateDirectionalRub(int index, double dx, double side, double velocityX, double t);
    void endDirectionalRub(int index, double fling);
    void updateStockingPull(int index, double dx, double offset, double velocityX, double t);
    void endStockingPull(int index);
    void nudgeAllOnDataChange();

    bool idleEnabled() const { return m_idleEnabled; }
    void setIdleEnabled(bool enabled) { m_idleEnabled = enabled; }
    double idleTime() const { return m_idleTime; }
    bool isDragging() const { return m_dragging; }
    const std::vector<LegPhysics> &legs() const { return m_legs; }
    const std::vector<PairPhysics> &pairs() const { return m_pairs; }
    // The pair of leg index: clamp(index / 2, 0, pairs − 1).
    int pairOf(int index) const;

signals:
    void changed();

private:
    void resetAllTargets();

    std::vector<LegPhysics> m_legs;
    std::vector<PairPhysics> m_pairs;
    bool m_idleEnabled = false;
    double m_idleTime = 0;
    bool m_dragging = false;
};

} // namespace orvane::settings
