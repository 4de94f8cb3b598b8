// What a step of the ocean world costs with the most fish it holds (340, a
// 2560 × 1440 ocean with 13 × 19 cells), against the naive form of the same
// step: each fish looks for its neighbours among all other fish instead of in
// the 3 × 3 buckets of the spatial hash around it. Both find the same
// neighbours (the bucket side is the neighbour radius); only the order of the
// sums differs, so the two agree to rounding, which the summary checks.
#include "shared/design/ascii_ocean/ocean_world.h"

#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using namespace orvane::ocean;

constexpr double kW = 2560, kH = 1440, kCellW = 13, kCellH = 19;
// Must equal the step that World::step() takes: naiveStep advances time and integrates with it, so
// another value would appear as deviation between the two forms.
constexpr double dt = 1.0 / 60;

// A world of the bench's extent, swum for 4 s so that the schools have mixed.
World warmWorld()
{
    // The fixed seed makes every call return the same world, which deviationOfOneStep relies on
    // when it builds two.
    World world(seededDraw(1234));
    world.resize(kW, kH, kCellW, kCellH);
    for (int i = 0; i < 240; ++i)
        world.step();
    return world;
}

// The fish step with an all-pairs neighbour search; every other rule as the
// world's own.
void naiveStepFish(World &w)
{
    // Fear left after one step, about 0.988; over 60 steps that multiplies to exp(-0.7), roughly
    // half.
    const double decay = std::exp(-0.011666666666666665);
    const double cell2 = w.hashCell * w.hashCell;
    const int count = int(w.fish.size());
    // Fish are updated in place, so fish 5 sees the new state of fish 0 to 4 and the old state of
    // the rest. The index order is therefore part of the result.
    for (int i = 0; i < count; ++i) {
        Fish &f = w.fish[std::size_t(i)];
        if (!f.alive)
            continue;
        const Species &sp = species[std::size_t(f.species)];
        const double k = 1 + 1.8 * f.fear;
        const double ex = w.spreadX[std::size_t(f.species)] * k;
        const double ey = w.spreadY[std::size_t(f.species)] * k;
        double s = std::sqrt(f.vx * f.vx + f.vy * f.vy);
        // A motionless fish gets the heading (0, 0), so the view test below gives 0 > -0.6 and it
        // sees in all directions.
        if (s == 0)
            s = 1;
        const double hx = f.vx / s, hy = f.vy / s;
        double sepX = 0, sepY = 0, sumDX = 0, sumDY = 0, sumVX = 0, sumVY = 0, maxFear = 0;
        int n = 0;
        for (int j = 0; j < count; ++j) {
            const Fish &o = w.fish[std::size_t(j)];
            if (j == i || !o.alive)
                continue;
            const double dx = o.x - f.x, dy = o.y - f.y;
            const double q = dx * dx + dy * dy;
            // The lower bound drops coincident fish and keeps the divisions by dist away from
            // zero.
            if (!(q > 1e-6 && q < cell2))
                continue;
            const double dist = std::sqrt(q);
            // Cosine of the angle between heading and neighbour: above -0.6 means within about
            // 127° to either side, leaving a blind wedge of about 106° behind.
            if (!((dx * hx + dy * hy) / dist > -0.6))
                continue;
            const double nx = dx / ex, ny = dy / ey;
            const double e2 = nx * nx + ny * ny;
            // Inside the separation ellipse (nx, ny) has length e, so the push has length 1 - e:
            // 0.75 at e = 0.25, fading to nothing at the edge. It applies to both own and other
            // species.
            if (e2 < 1) {
                double e = std::sqrt(e2);
                if (e == 0)
                    e = 0.001;
                sepX -= nx * (1 - e) / e;
                sepY -= ny * (1 - e) / e;
            }
            if (o.species == f.species) {
                ++n;
                sumDX += dx;
                sumDY += dy;
                sumVX += o.vx;
                sumVY += o.vy;
            } else if (dist < w.mixRadius) {
                // Times (dx, dy) this gives a push of length 0.6 * (1 - dist / mixRadius), so 0.3
                // at half the radius.
                const double push = (1 - dist / w.mixRadius) / dist * 0.6;
                sepX -= dx * push;
                sepY -= dy * push;
            }
            maxFear = std::max(maxFear, o.fear);
        }
        double ax = 420 * sepX, ay = 420 * sepY;
        if (n > 0) {
            const double align = sp.alignment * 1.4, cohesion = sp.cohesion * (1 - 0.8 * f.fear);
            ax += (sumVX / n - f.vx) * align + (sumDX / n) * cohesion;
            ay += (sumVY / n - f.vy) * align + (sumDY / n) * cohesion;
            // Milling pushes at right angles to the direction of the neighbours' centre, so the
            // school circles it; the sign of spin picks the way round, and full fear stops it.
            if (sp.mill > 0) {
                double L = std::sqrt(sumDX * sumDX + sumDY * sumDY);
                if (L == 0)
                    L = 1;
                const double m = f.spin * sp.mill * (1 - f.fear);
                ax += -sumDY / L * m;
                ay += sumDX / L * m;
            }
        }
        double threat = 0;
        for (const Shark &shark : w.sharks) {
            const double R = 0.6 * shark.length + 60;
            double px = shark.spineX(0), py = shark.spineY(0);
            double best = (f.x - px) * (f.x - px) + (f.y - py) * (f.y - py);
            // The distance to a shark is taken to the nearest of five spine points (0, 3, 6, 9,
            // 12), compared squared so that one root suffices.
            for (int p = 3; p <= 12; p += 3) {
                const double qx = shark.spineX(p), qy = shark.spineY(p);
                const double d2 = (f.x - qx) * (f.x - qx) + (f.y - qy) * (f.y - qy);
                if (d2 < best) {
                    best = d2;
                    px = qx;
                    py = qy;
                }
            }
            const double dist = std::sqrt(best);
            if (dist >= R || dist < 0.001)
                continue;
            // The force falls off with the square, the threat linearly: at half of R, F is 0.25
            // but threat is 0.5.
            const double F = (1 - dist / R) * (1 - dist / R);
            const double ch = std::cos(shark.heading), sh = std::sin(shark.heading);
            // Sign of the cross product of the shark's heading and the fish's offset from spine
            // point 0. It turns the sideways part of the push towards the side the fish is already
            // on.
            const double side = ch * (f.y - shark.spineY(0)) - sh * (f.x - shark.spineX(0)) >= 0 ? 1 : -1;
            threat = std::max(threat, 1 - dist / R);
            ax += (0.7 * (f.x - px) / dist - 0.9 * side * sh) * 1100 * F;
            ay += (0.7 * (f.y - py) / dist + 0.9 * side * ch) * 1100 * F;
        }
        // A threat raises fear at once, while without one it only decays. Neighbours' fear closes
        // a tenth of the gap per step: from 0 beside a fish with fear 1 it becomes 0.086.
        const double base = std::max(f.fear * decay, threat);
        const double spread = 0.86 * maxFear;
        f.fear = spread > base ? base + 0.1 * (spread - base) : base;
        // Soft walls: the push grows with depth into the 36 px margin, 70 at x = 26. Fish may
        // still overshoot, up to the clamp at 60 px outside.
        if (f.x < 36)
            ax += 7 * (36 - f.x);
        if (f.x > w.width - 36)
            ax -= 7 * (f.x - (w.width - 36));
        if (f.y < 36)
            ay += 7 * (36 - f.y);
        if (f.y > w.height - 36)
            ay -= 7 * (f.y - (w.height - 36));
        w.current(w.flow, f.x, f.y, w.time);
        // Two draws for each living fish, in this order. Skipping or swapping them would shift the
        // random sequence and part this form from the world's own.
        const double r1 = w.draw(), r2 = w.draw();
        const double oldAngle = std::atan2(f.vy, f.vx);
        const double e = sp.cruise * (1 + 1.3 * f.fear) - s;
        const double vy0 = f.vy;
        f.vx += (ax + 0.5 * w.flow.x + (r1 - 0.5) * sp.wander + 1.6 * e * hx) * dt;
        f.vy +=
            (ay + 0.5 * w.flow.y + (r2 - 0.5) * sp.wander - vy0 * sp.damping * (1 - 0.7 * f.fear) + 1.6 * e * hy) * dt;
        const double S = std::sqrt(f.vx * f.vx + f.vy * f.vy);
        const double vmax = sp.maxSpeed * (1 + 1.8 * f.fear);
        if (S > vmax) {
            f.vx *= vmax / S;
            f.vy *= vmax / S;
        } else if (S > 0.001 && S < sp.minSpeed) {
            f.vx *= sp.minSpeed / S;
            f.vy *= sp.minSpeed / S;
        }
        // Smoothed turn rate in radians per second: each step closes 2/15 of the gap, so a rate of
        // 3 moves it from 0 to 0.4.
        f.turn += (angleDiff(oldAngle, std::atan2(f.vy, f.vx)) / dt - f.turn) * 0.13333333333333333;
        f.x = std::clamp(f.x + f.vx * dt, -60.0, w.width + 60);
        f.y = std::clamp(f.y + f.vy * dt, -60.0, w.height + 60);
    }
}

void naiveStep(World &w)
{
    // Time moves first because the current reads it, and the sharks move after the fish, which
    // thus flee from the sharks' previous positions.
    w.time += dt;
    w.rebuildHash(); // the sharks' prey search still counts the buckets
    naiveStepFish(w);
    w.stepSharks();
    w.respawn();
}

// The largest difference of a fish's position or velocity after one step of
// each form from the same world.
double deviationOfOneStep()
{
    World a = warmWorld();
    World b = warmWorld();
    a.step();
    naiveStep(b);
    double worst = 0;
    for (std::size_t i = 0; i < a.fish.size(); ++i) {
        const Fish &p = a.fish[i];
        const Fish &q = b.fish[i];
        // Fear is compared too, since a difference there would reach the motion only in later
        // steps.
        worst = std::max({worst, std::abs(p.x - q.x), std::abs(p.y - q.y), std::abs(p.vx - q.vx), std::abs(p.vy - q.vy),
                          std::abs(p.fear - q.fear)});
    }
    return worst;
}

void BM_WorldStep(benchmark::State &state)
{
    World world = warmWorld();
    for (auto _ : state) {
        world.step();
        benchmark::DoNotOptimize(world.fish.data());
    }
    state.counters["fish"] = double(world.fish.size());
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

void BM_WorldStepNaive(benchmark::State &state)
{
    World world = warmWorld();
    for (auto _ : state) {
        naiveStep(world);
        benchmark::DoNotOptimize(world.fish.data());
    }
    state.counters["fish"] = double(world.fish.size());
}
BENCHMARK(BM_WorldStepNaive)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return orvane::bench::runBenchmarks(
        argc, argv, "ocean_world_bench",
        {.summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
            const double step = runs.timeOf("BM_WorldStep");
            const double naive = runs.timeOf("BM_WorldStepNaive");
            // Both benchmarks report microseconds, hence the division by 1000.
            figures.lower("world_step_ms", step / 1000, "ms", 0.25);
            const double ratio = step > 0 ? naive / step : 0.0;
            figures.higher("world_step_ratio", ratio, "x");
            std::printf("world step %.4f ms (all-pairs neighbours %.4f ms): %.2fx\n", step / 1000, naive / 1000, ratio);
            // Runs one step of each form outside the timed loops; the tiny bound leaves room only
            // for rounding from the different order of the sums.
            figures.lower("naive_step_deviation", deviationOfOneStep(), "px", 1e-9);
        }});
}
