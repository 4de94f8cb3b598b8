#pragma once

namespace orvane {

// Mass, stiffness and damping of a damped spring.
struct SpringDescription {
    double mass = 1.0;
    double stiffness = 100.0;
    double damping = 10.0;

    // c / (2·sqrt(m·k)): below 1 the spring overshoots.
    double dampingRatio() const;
};

// The position over time of a spring released at rest at 0 toward rest
// position 1, in closed form for the under-, critically and over-damped case.
class SpringSimulation {
public:
    explicit SpringSimulation(const SpringDescription &spring);
    double position(double seconds) const;

private:
    enum class Kind { under, critical, over } m_kind;
    double m_r1 = 0, m_r2 = 0, m_w = 0, m_c1 = 0, m_c2 = 0;
};

// An animation curve driven by a spring: progress 0..1 covers `seconds` of
// simulated time, with a small cubic correction so that it ends exactly at 1
// while keeping its start and overshoot.
class SpringCurve {
public:
    constexpr SpringCurve(SpringDescription spring, double seconds) : m_spring(spring), m_seconds(seconds) {}

    const SpringDescription &spring() const { return m_spring; }
    double seconds() const { return m_seconds; }

    double transform(double t) const;
    double operator()(double t) const { return transform(t); }
    // The uncorrected simulation's position at `seconds`.
    double endPosition() const;

    static const SpringCurve entrance;
    static const SpringCurve pop;
    static const SpringCurve cascade;
    static const SpringCurve snap;

    // Distinct parameter sets simulated so far in this process.
    static int cacheSize();

    // A cached simulation and its position at `seconds` (internal).
    struct Entry;

private:
    const Entry &entry() const;

    SpringDescription m_spring;
    double m_seconds;
};

inline constexpr SpringCurve SpringCurve::entrance{{1.0, 360.0, 32.0}, 0.36};
inline constexpr SpringCurve SpringCurve::pop{{1.0, 460.0, 27.0}, 0.36};
inline constexpr SpringCurve SpringCurve::cascade{{1.0, 260.0, 29.0}, 0.42};
inline constexpr SpringCurve SpringCurve::snap{{1.0, 520.0, 36.0}, 0.28};

} // namespace orvane
