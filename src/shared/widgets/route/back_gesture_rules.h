#pragma once

#include <QPointF>
#include <QtGlobal>
#include <deque>
#include <set>

namespace orvane {

// The decisions of the swipe-back gesture, apart from any window.
namespace backgesture {

inline constexpr double delegatedDistance = 80;  // logical pixels
inline constexpr double delegatedVelocity = 700; // logical pixels per second
inline constexpr double leftwardRejection = -2;  // logical pixels before acceptance

struct Settle {
    bool goesAway = false;
    int durationMs = 0;
};

// The end of a swipe that drives the route: `value` is the route's
// animation value (1 fully shown), `velocity` in page widths per second,
// rightwards positive.
Settle settle(double value, double velocity);

// Whether a release of a swipe on a refusing page asks the navigator to
// maybe-pop: travel (rightwards positive) and horizontal release velocity.
bool delegatedSwipeDecides(double travel, double velocity);

// A route may be driven by a swipe only when it is not its navigator's first
// route, no pop guard refuses and its own animation is at rest.
bool swipeMayDriveRoute(bool isFirst, bool popRefused, bool animationSettled);
// A swipe is delegated (only measured) when the route is current, not the
// first and refused by a pop guard.
bool swipeDelegates(bool isCurrent, bool isFirst, bool popRefused);

} // namespace backgesture

// The horizontal drag recognizer that claims only drags that start
// rightwards: more than 2 logical pixels of leftward travel before
// acceptance loses the pointer; vertical travel past the slop before the
// horizontal one lets the page scroll instead.
class RightSwipeRecognizer {
public:
    enum class State { idle, possible, accepted, rejected };

    explicit RightSwipeRecognizer(double slop) : m_slop(slop) {}

    void down(QPointF pos);
    // Returns the state after the move.
    State move(QPointF pos);
    void reset() { m_state = State::idle; }

    State state() const { return m_state; }
    double travel() const { return m_travel; }
    QPointF start() const { return m_start; }

private:
    double m_slop;
    State m_state = State::idle;
    QPointF m_start, m_last;
    double m_travel = 0;
};

// The release velocity of a drag from its last samples (within 100 ms), in
// logical pixels per second.
class VelocityTracker {
public:
    void reset() { m_samples.clear(); }
    void add(qint64 ms, QPointF pos);
    QPointF velocity() const;

private:
    struct Sample {
        qint64 ms;
        QPointF pos;
    };
    std::deque<Sample> m_samples;
};

// The pointers that went down inside a BackGestureBlocker. Process-wide, on
// the one event loop: a blocker records a pointer before the page sees it.
class BackGestureBlockers {
public:
    static void add(int pointId);
    static void remove(int pointId);
    // Removes the pointer and tells whether it was there.
    static bool take(int pointId);
    static bool contains(int pointId);
};

} // namespace orvane
