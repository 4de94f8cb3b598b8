#pragma once

// Small helpers of the hand-timed benchmarks: a steady-clock duration in
// microseconds, the median of a set of samples, and the process clock's
// present moment at the client's precision.

#include "core/time/clock.h"
#include "core/time/iso8601.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace orvane::bench {

using Steady = std::chrono::steady_clock;

inline double us(Steady::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

inline double p50(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

inline Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

} // namespace orvane::bench
