#include "shared/design/motion/spring_curve.h"

#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace orvane {

double SpringDescription::dampingRatio() const
{
    return damping / (2.0 * std::sqrt(mass * stiffness));
}

SpringSimulation::SpringSimulation(const SpringDescription &s)
{
    // m·x'' + c·x' + k·(x − 1) = 0, x(0) = 0, x'(0) = 0; y = x − 1 starts at −1.
    const double disc = s.damping * s.damping - 4.0 * s.mass * s.stiffness;
    if (disc < 0) {
        m_kind = Kind::under;
        m_r1 = -s.damping / (2.0 * s.mass);
        m_w = std::sqrt(-disc) / (2.0 * s.mass);
    } else if (disc == 0) {
        m_kind = Kind::critical;
        m_r1 = -s.damping / (2.0 * s.mass);
    } else {
        m_kind = Kind::over;
        m_r1 = (-s.damping + std::sqrt(disc)) / (2.0 * s.mass);
        m_r2 = (-s.damping - std::sqrt(disc)) / (2.0 * s.mass);
        m_c2 = m_r1 / (m_r2 - m_r1);
        m_c1 = -1.0 - m_c2;
    }
}

double SpringSimulation::position(double t) const
{
    switch (m_kind) {
    case Kind::under:
        return 1.0 + std::exp(m_r1 * t) * (-std::cos(m_w * t) + (m_r1 / m_w) * std::sin(m_w * t));
    case Kind::critical:
        return 1.0 + (-1.0 + m_r1 * t) * std::exp(m_r1 * t);
    case Kind::over:
        return 1.0 + m_c1 * std::exp(m_r1 * t) + m_c2 * std::exp(m_r2 * t);
    }
    return 1.0;
}

struct SpringCurve::Entry {
    SpringSimulation simulation;
    double endPosition;
};

namespace {

using Key = std::array<double, 4>;

// Lives for the whole process; the application uses four parameter sets.
// Map nodes never move, so references to entries stay valid.
std::map<Key, SpringCurve::Entry> &cache()
{
    static std::map<Key, SpringCurve::Entry> entries;
    return entries;
}

// Curves are also sampled while the scene graph paints on its own thread.
std::mutex &cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

const SpringCurve::Entry &SpringCurve::entry() const
{
    const Key key{m_spring.mass, m_spring.stiffness, m_spring.damping, m_seconds};
    const std::lock_guard lock(cacheMutex());
    auto &entries = cache();
    auto it = entries.find(key);
    if (it == entries.end()) {
        SpringSimulation sim(m_spring);
        it = entries.emplace(key, Entry{sim, sim.position(m_seconds)}).first;
    }
    return it->second;
}

double SpringCurve::endPosition() const
{
    return entry().endPosition;
}

double SpringCurve::transform(double t) const
{
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    const Entry &e = entry();
    return e.simulation.position(t * m_seconds) + (1.0 - e.endPosition) * t * t * t;
}

int SpringCurve::cacheSize()
{
    const std::lock_guard lock(cacheMutex());
    return int(cache().size());
}

} // namespace orvane
