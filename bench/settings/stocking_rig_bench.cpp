// The storage chart's per-frame and per-pointer-move arithmetic over six legs:
//   tick  LegRig::tick(1/60) against the same spring step written the naive
//         way: every leg's springs are separate heap objects, each stepped
//         through a std::function, and every tick gathers the legs' activity
//         into a freshly allocated list;
//   hit   ChartMetrics::hitIndex against building each leg's full 77-point
//         rest contour (a heap path of both edges, 39 rows per edge) and then
//         searching it for the row nearest the height.
// Both naive forms compute the same answers (checked); one run, compare the
// ratios rather than the times on a loaded machine.

#include "features/settings/presentation/stocking_chart/chart_metrics.h"
#include "features/settings/presentation/stocking_chart/leg_physics.h"
#include "features/settings/presentation/stocking_chart/leg_poses.h"
#include "support/bench_figures.h"
#include "support/bench_stats.h"

#include <QCoreApplication>
#include <QPointF>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::settings;
using namespace orvane::bench;

namespace {

constexpr int kLegs = 6;

// --- tick ---------------------------------------------------------------

struct NaiveLeg {
    std::vector<std::unique_ptr<LegSpring>> springs; // press, sway, pull, jiggle
    std::vector<std::function<void(double)>> steppers;
    double pressSide = 0;
    double blush = 0;
    double blushTarget = 0;
    double tilt = 0;
    double tiltTarget = 0;

    explicit NaiveLeg(const LegPhysics &from)
    {
        for (const LegSpring *s : {&from.press, &from.sway, &from.pull, &from.jiggle})
            springs.push_back(std::make_unique<LegSpring>(*s));
        for (auto &s : springs)
            steppers.emplace_back([spring = s.get()](double dt) { spring->step(dt); });
        pressSide = from.pressSide;
        blush = from.blush;
        blushTarget = from.blushTarget;
        tilt = from.tilt;
        tiltTarget = from.tiltTarget;
    }

    bool step(double dt)
    {
        steppers[0](dt);
        if (!springs[0]->active() && springs[0]->value == 0)
            pressSide = 0;
        for (std::size_t i = 1; i < steppers.size(); ++i)
            steppers[i](dt);
        const double k = blushTarget > blush ? 8.0 : 2.3;
        blush += (blushTarget - blush) * (1 - std::exp(-k * dt));
        if (std::abs(blush - blushTarget) < 0.001)
            blush = blushTarget;
        tilt += (tiltTarget - tilt) * (1 - std::exp(-10 * dt));
        if (std::abs(tilt - tiltTarget) < 0.001)
            tilt = tiltTarget;
        bool active = false;
        for (const auto &s : springs)
            active = active || s->active();
        return active || blush > 0.001 || std::abs(blush - blushTarget) > 0.001 || std::abs(tilt) > 0.001 ||
               std::abs(tilt - tiltTarget) > 0.001;
    }
};

struct NaiveRig {
    std::vector<std::unique_ptr<NaiveLeg>> legs;
    std::vector<std::unique_ptr<LegSpring>> pairs;
    std::function<void()> changed = [] {};

    explicit NaiveRig(const LegRig &rig)
    {
        for (const LegPhysics &leg : rig.legs())
            legs.push_back(std::make_unique<NaiveLeg>(leg));
        for (const PairPhysics &pair : rig.pairs())
            pairs.push_back(std::make_unique<LegSpring>(pair.squeeze));
    }

    bool tick(double dt)
    {
        std::vector<bool> active;
        for (auto &leg : legs)
            active.push_back(leg->step(dt));
        for (auto &pair : pairs) {
            pair->step(dt);
            active.push_back(pair->active());
        }
        changed();
        bool any = false;
        for (bool a : active)
            any = any || a;
        return any;
    }
};

// A rig in motion: every leg poked, a pull held, a hover on.
void stir(LegRig &rig)
{
    for (int i = 0; i < kLegs; ++i)
        rig.poke(i, i % 2 ? 1 : -1, 0, 0.9, 0.6);
    rig.onHover(1, 0.5, 0.7);
}

// --- hit test -----------------------------------------------------------

constexpr int kRows = 39; // 39 rows per edge, both edges: 77 points with the shared top

std::vector<QPointF> restContour(const ChartMetrics &m, int index, double plumpness)
{
    const LegPose pose = poseFor(index, m.paired, plumpness);
    const double cx = m.legCenter(index);
    std::vector<QPointF> path;
    for (int r = 0; r < kRows; ++r) {
        const double t = double(r) / (kRows - 1);
        path.emplace_back(cx + pose.sample(t).left * m.legWidth, m.baselineY - t * m.legLength);
    }
    for (int r = kRows - 2; r >= 0; --r) {
        const double t = double(r) / (kRows - 1);
        path.emplace_back(cx + pose.sample(t).right * m.legWidth, m.baselineY - t * m.legLength);
    }
    return path;
}

int naiveHit(const ChartMetrics &m, double x, double plumpness, double t)
{
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    const double y = m.baselineY - t * m.legLength;
    for (int i = 0; i < m.count; ++i) {
        const std::vector<QPointF> path = restContour(m, i, plumpness);
        // The left and right points nearest the height.
        std::size_t left = 0;
        std::size_t right = path.size() - 1;
        for (std::size_t p = 0; p < kRows; ++p)
            if (std::abs(path[p].y() - y) < std::abs(path[left].y() - y))
                left = p;
        for (std::size_t p = kRows - 1; p < path.size(); ++p)
            if (std::abs(path[p].y() - y) < std::abs(path[right].y() - y))
                right = p;
        const double mid = (path[left].x() + path[right].x()) / 2;
        const double d = std::abs(x - mid);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Figures figures("stocking_rig_bench");

    // The tick: both rigs start from the same stirred state.
    constexpr int kTicks = 20'000;
    constexpr int kRounds = 9;
    std::vector<double> ours, theirs;
    bool agree = true;
    for (int round = 0; round < kRounds; ++round) {
        LegRig rig(kLegs);
        stir(rig);
        NaiveRig naive(rig);
        auto t0 = Steady::now();
        int moving = 0;
        for (int i = 0; i < kTicks; ++i)
            moving += rig.tick(1.0 / 60) ? 1 : 0;
        ours.push_back(us(Steady::now() - t0) / kTicks);
        t0 = Steady::now();
        int naiveMoving = 0;
        for (int i = 0; i < kTicks; ++i)
            naiveMoving += naive.tick(1.0 / 60) ? 1 : 0;
        theirs.push_back(us(Steady::now() - t0) / kTicks);
        agree = agree && moving == naiveMoving && naive.legs[3]->springs[1]->value == rig.legs()[3].sway.value &&
                naive.legs[2]->blush == rig.legs()[2].blush;
    }
    if (!agree) {
        std::fprintf(stderr, "the two ticks disagree\n");
        return 1;
    }

    // The hit test: pointer moves across the chart at several heights.
    const double plumpness = 0.6;
    const ChartMetrics metrics = ChartMetrics::compute(kLegs, QSizeF(360, 284.4), plumpness);
    std::vector<std::pair<double, double>> moves;
    for (int i = 0; i < 400; ++i)
        moves.emplace_back(20 + i * 0.83, 0.05 + 0.9 * ((i * 37) % 100) / 100.0);
    int disagreements = 0;
    for (const auto &[x, t] : moves)
        disagreements += metrics.hitIndex(x, plumpness, t) != naiveHit(metrics, x, plumpness, t) ? 1 : 0;
    std::vector<double> hit, hitNaive;
    long checksum = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Steady::now();
        for (int rep = 0; rep < 25; ++rep)
            for (const auto &[x, t] : moves)
                checksum += metrics.hitIndex(x, plumpness, t);
        hit.push_back(us(Steady::now() - t0) / (25.0 * moves.size()));
        t0 = Steady::now();
        for (int rep = 0; rep < 25; ++rep)
            for (const auto &[x, t] : moves)
                checksum -= naiveHit(metrics, x, plumpness, t);
        hitNaive.push_back(us(Steady::now() - t0) / (25.0 * moves.size()));
    }
    // Rows 1/38 apart pick a slightly different mid-line than the exact height:
    // a few moves right on the boundary between two legs may differ.
    if (disagreements > int(moves.size()) / 50) {
        std::fprintf(stderr, "the two hit tests disagree on %d of %zu moves\n", disagreements, moves.size());
        return 1;
    }

    const double tickUs = p50(ours);
    const double tickNaiveUs = p50(theirs);
    const double hitUs = p50(hit);
    const double hitNaiveUs = p50(hitNaive);
    std::printf("rig tick over %d legs: %.3f us (naive heap springs via std::function %.3f us, %.1fx)\n", kLegs, tickUs,
                tickNaiveUs, tickNaiveUs / std::max(tickUs, 1e-9));
    std::printf("hit test over %d legs: %.3f us (naive 77-point contours %.3f us, %.1fx; %d of %zu moves differ "
                "at row boundaries; checksum %ld)\n",
                kLegs, hitUs, hitNaiveUs, hitNaiveUs / std::max(hitUs, 1e-9), disagreements, moves.size(), checksum);
    figures.lower("stocking_rig_tick_us", tickUs, "us", 2.0);
    figures.lower("stocking_rig_tick_naive_us", tickNaiveUs, "us");
    figures.higher("stocking_rig_tick_speedup_ratio", tickNaiveUs / std::max(tickUs, 1e-9), "x", 1.0);
    figures.lower("stocking_hit_index_us", hitUs, "us", 5.0);
    figures.lower("stocking_hit_index_naive_us", hitNaiveUs, "us");
    figures.higher("stocking_hit_index_speedup_ratio", hitNaiveUs / std::max(hitUs, 1e-9), "x", 1.0);
    figures.print();
    return 0;
}
