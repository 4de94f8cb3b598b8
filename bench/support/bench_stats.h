#pragma once

// Small helpers of the hand-timed benchmarks: a steady-clock duration in
// microseconds, the median of a set of samples, the fastest of some runs,
// and the process clock's present moment at the client's precision.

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

// The fastest of `runs` calls of `f`, in milliseconds.
template <typename F> double bestOfMs(int runs, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Steady::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
    }
    return best;
}

inline Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

} // namespace orvane::bench
