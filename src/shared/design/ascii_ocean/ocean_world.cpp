/*
 * Moves the fish schools through a bucket grid and brings eaten fish back as new schools. A step
 * first files the living fish into buckets, then steers each fish by its neighbours, the sharks,
 * the walls and the current, then lets the sharks hunt, and last revives the fish whose waiting
 * time is over. That order matters, as the neighbour search reads the lists built just before it.
 * All randomness comes from one shared source, so the number and order of draws are part of the
 * behaviour under a fixed seed. Fish keep their index for life, which the bucket lists and the
 * sharks' prey rely on.
 */
#include "shared/design/ascii_ocean/ocean_world.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

namespace orvane::ocean {

namespace {

constexpr double dt = 1.0 / 60;
using std::numbers::pi;
constexpr double twoPi = 2 * std::numbers::pi;

// Per-step factors, written out as the products they stand for so that every
// machine uses the same doubles.
const double fearDecay = std::exp(-0.011666666666666665); // e^(−0.7·dt)
// Eases the turn rate towards its newest value by 8 · dt per step, which evens out the jitter of
// single steps.
constexpr double turnSmoothing = 0.13333333333333333;     // 2/15

// Uniform doubles in [0, 1) from the top 53 bits of a 64-bit engine.
OceanDraw engineDraw(std::uint64_t seed)
{
    // Copies of a std::function copy its callable; sharing the engine makes them continue one
    // sequence instead of each repeating it.
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine] { return double((*engine)() >> 11) * 0x1.0p-53; };
}

// 12 for the present table. It is summed at the first call and kept.
int totalWeight()
{
    static const int total = [] {
        int sum = 0;
        for (const Species &s : species)
            sum += s.weight;
        return sum;
    }();
    return total;
}

// The bucket column (or row) of a coordinate: floor(v / cell) + 2, clamped to
// 0..size − 1. Clamped as a double first so that no position converts out of
// the integer range.
int bucketIndex(double v, double cell, int size)
{
    // The offset of 2 leaves room for positions left of or above the extent: with a cell of 66,
    // −60 falls in index 1 and 0 in index 2.
    const double i = std::floor(v / cell) + 2;
    return int(clampValue(i, 0, double(std::max(size - 1, 0))));
}

} // namespace

// clang-format off
const std::array<Species, 5> species = {{
    //cruise max  min  weight min max spacingX Y   align cohes wander mill damping
    {36, 64, 18, 3, 18, 28, 1.8, 1.1, 1.6,  1.6,  40,  70, 0.5},
    {46, 78, 22, 3, 20, 32, 1.5, 1.0, 3.2,  0.45, 30,  0,  1.4},
    {40, 70, 20, 3, 12, 20, 2.0, 1.1, 2.4,  1.1,  35,  0,  1.6},
    {32, 60, 16, 2,  5,  9, 2.6, 1.3, 2.0,  0.9,  25,  0,  2.0},
    {26, 56, 10, 1,  8, 12, 1.4, 1.1, 0.35, 1.4,  110, 0,  0.3},
}};
// clang-format on

OceanDraw entropyDraw()
{
    std::random_device device;
    const std::uint64_t seed = (std::uint64_t(device()) << 32) ^ std::uint64_t(device());
    return engineDraw(seed);
}

OceanDraw seededDraw(std::uint64_t seed)
{
    return engineDraw(seed);
}

// The signed turn from a to b by the shorter way: from 3 to −3 the remainder is −6, and adding 2π
// gives about 0.283.
double angleDiff(double a, double b)
{
    double d = std::fmod(b - a, twoPi); // keeps the dividend's sign
    if (d > pi)
        d -= twoPi;
    if (d < -pi)
        d += twoPi;
    return d;
}

double clampValue(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

World::World(OceanDraw draw) : m_draw(std::move(draw)) {}

// Both ends are included: randInt(0, 3) floors a value from [0, 4).
int World::randInt(int a, int b)
{
    return int(std::floor(rand(a, double(b) + 1)));
}

// Walks the weights until the draw is used up: 0.5 gives 6, then 3, then 0, and so picks index 1.
// A draw below 1 ends inside the loop.
int World::pickSpecies()
{
    double r = draw() * totalWeight();
    for (int i = 0; i < int(species.size()); ++i) {
        r -= species[i].weight;
        if (r <= 0)
            return i;
    }
    return 0;
}

void World::resize(double w, double h, double cellW, double cellH)
{
    // Kept because a width of 0 before the call marks a world that has not been seeded yet.
    const double oldWidth = width;
    width = w;
    height = h;
    for (std::size_t i = 0; i < species.size(); ++i) {
        spreadX[i] = species[i].spacingX * cellW;
        spreadY[i] = species[i].spacingY * cellH;
    }
    // With cells of 12 × 18 this is 66. A new cell size makes the bucket lists stale until the
    // next rebuildHash.
    hashCell = std::max(3 * cellH, 5.5 * cellW);
    // Must stay below hashCell, since stepFish looks no farther than that for neighbours.
    mixRadius = 3 * cellW;

    if (oldWidth != 0 && !fish.empty()) {
        for (Fish &f : fish) {
            f.x = clampValue(f.x, 0, w);
            f.y = clampValue(f.y, 0, h);
        }
        return;
    }
    // An empty extent (a view not laid out yet) seeds nothing: the sharks'
    // orbits and the fish's spread are fractions of it. The first real size
    // seeds the world.
    if (!(w > 0) || !(h > 0))
        return;
    seed();
}

// Seeds the sharks first and then the fish from the same source. It needs the size, spreadX and
// spreadY that resize has just set.
void World::seed()
{
    sharks = seedSharks(width, height);

    const double W = width;
    const double H = height;
    // One fish per 4400 square pixels: 1200 × 800 gives 218.
    const auto target = int(clampValue(std::round(W * H / 4400), 85, 340));
    fish.clear();
    fish.reserve(std::size_t(target));
    while (int(fish.size()) < target) {
        const int j = pickSpecies();
        const Species &sp = species[std::size_t(j)];
        const auto o = int(std::floor(rand(sp.schoolMin, double(sp.schoolMax) + 1)));
        // These five draws are shared by the school: spin, centre, left or right, and tilt. The
        // three inside the loop belong to a single fish.
        const double s = draw();
        const double u = draw();
        const double v = draw();
        const double d = draw();
        const double b = draw();
        const int spin = s < 0.5 ? 1 : -1;
        // Cuts the last school to fit: with 210 of 218 fish placed, a school of 20 becomes 8.
        const int n = std::min(o, target - int(fish.size()));
        const double heading = (b - 0.5) + (d < 0.5 ? 0 : pi);
        // The scatter grows with the square root of the school, so its area grows with the number
        // of fish and the density stays about the same.
        const double root = std::sqrt(double(n));
        for (int i = 0; i < n; ++i) {
            const double a = draw();
            const double c = draw();
            const double k = draw();
            Fish f;
            f.species = j;
            f.x = 0.06 * W + u * (0.94 * W - 0.06 * W) + (2 * a - 1) * spreadX[std::size_t(j)] * root;
            f.y = 0.08 * H + v * (0.92 * H - 0.08 * H) + (2 * c - 1) * spreadY[std::size_t(j)] * root * 0.6;
            f.vx = std::cos(heading) * sp.cruise;
            f.vy = std::sin(heading) * sp.cruise;
            f.brightness = 0.55 + 0.45 * k;
            f.fear = 0;
            f.turn = 0;
            f.alive = true;
            f.spin = spin;
            fish.push_back(f);
        }
    }
    next.assign(fish.size(), -1);
}

int World::bucketOf(double x, double y) const
{
    return bucketIndex(y, hashCell, hashRows) * hashCols + bucketIndex(x, hashCell, hashCols);
}

void World::rebuildHash()
{
    // The 4 extra columns are two on each side. Width 1200 with a cell of 66 gives 19 + 4 = 23,
    // and a fish at 1260 falls in index 21.
    hashCols = int(std::ceil(width / hashCell)) + 4;
    hashRows = int(std::ceil(height / hashCell)) + 4;
    const auto buckets = std::size_t(hashCols) * std::size_t(hashRows);
    if (heads.size() != buckets) {
        heads.assign(buckets, -1);
        counts.assign(buckets, 0);
    } else {
        std::fill(heads.begin(), heads.end(), -1);
        std::fill(counts.begin(), counts.end(), 0);
    }
    if (next.size() != fish.size())
        next.assign(fish.size(), -1);

    for (std::size_t i = 0; i < fish.size(); ++i) {
        const Fish &f = fish[i];
        if (!f.alive)
            continue;
        const auto bucket = std::size_t(bucketOf(f.x, f.y));
        // Puts the fish at the front of its bucket's list: after fish 3 and 7, heads holds 7,
        // next[7] is 3 and next[3] is −1. The old head must be saved before it is overwritten.
        next[i] = heads[bucket];
        heads[bucket] = std::int32_t(i);
        counts[bucket] += 1;
    }
}

void World::current(Vec &out, double x, double y, double t) const
{
    const double X = x / 260 + 0.07 * t;
    const double Y = y / 310 - 0.05 * t;
    const double Z = (x + y) / 190 + 0.11 * t;
    // The two components are the y derivative and the negative x derivative of 3400 · (sin X · cos
    // Y + sin Z / 2). Such a flow has no sources or sinks, so it does not itself gather the fish
    // in one spot. Changing a divisor in only one place breaks this.
    out.x = 3400 * (-std::sin(X) * std::sin(Y) / 310 + std::cos(Z) / 380);
    out.y = 3400 * (-std::cos(X) * std::cos(Y) / 260 - std::cos(Z) / 380);
}

// Fish are updated in place in index order, so a later fish sees the new state of earlier ones.
// The bucket lists keep the positions from the start of the step.
void World::stepFish()
{
    const double W = width;
    const double H = height;
    const double cell2 = hashCell * hashCell;
    const int count = int(fish.size());

    for (int i = 0; i < count; ++i) {
        Fish &f = fish[std::size_t(i)];
        if (!f.alive)
            continue;
        const Species &sp = species[std::size_t(f.species)];

        // 1–2. Personal space and heading.
        const double k = 1 + 1.8 * f.fear;
        const double ex = spreadX[std::size_t(f.species)] * k;
        const double ey = spreadY[std::size_t(f.species)] * k;
        double s = std::sqrt(f.vx * f.vx + f.vy * f.vy);
        // A motionless fish gets heading (0, 0): it has no blind cone and gets no push along its
        // heading.
        if (s == 0)
            s = 1;
        const double hx = f.vx / s;
        const double hy = f.vy / s;

        // 3. Neighbours in the 3 × 3 buckets around the fish.
        double sepX = 0, sepY = 0;
        double sumDX = 0, sumDY = 0, sumVX = 0, sumVY = 0;
        int n = 0;
        double maxFear = 0;
        const int cx = bucketIndex(f.x, hashCell, hashCols);
        const int cy = bucketIndex(f.y, hashCell, hashRows);
        const int rowEnd = std::min(cy + 1, hashRows - 1);
        const int colEnd = std::min(cx + 1, hashCols - 1);
        for (int row = std::max(cy - 1, 0); row <= rowEnd; ++row) {
            for (int col = std::max(cx - 1, 0); col <= colEnd; ++col) {
                for (std::int32_t j = heads[std::size_t(row * hashCols + col)]; j >= 0; j = next[std::size_t(j)]) {
                    if (j == i)
                        continue;
                    const Fish &o = fish[std::size_t(j)];
                    const double dx = o.x - f.x;
                    const double dy = o.y - f.y;
                    const double q = dx * dx + dy * dy;
                    // The lower bound keeps the divisions by distance finite; the upper one makes
                    // the view a circle of radius hashCell, which the 3 × 3 buckets cover.
                    if (!(q > 1e-6 && q < cell2))
                        continue;
                    const double dist = std::sqrt(q);
                    // Hides neighbours more than about 127° off the heading.
                    if (!((dx * hx + dy * hy) / dist > -0.6))
                        continue; // the blind cone behind the fish
                    const double nx = dx / ex;
                    const double ny = dy / ey;
                    const double e2 = nx * nx + ny * ny;
                    if (e2 < 1) {
                        double e = std::sqrt(e2);
                        if (e == 0)
                            e = 0.001;
                        // The unit direction in the stretched space times 1 − e: a neighbour at a
                        // quarter of the ellipse pushes with 0.75.
                        sepX -= nx * (1 - e) / e;
                        sepY -= ny * (1 - e) / e;
                    }
                    if (o.species == f.species) {
                        ++n;
                        sumDX += dx;
                        sumDY += dy;
                        sumVX += o.vx;
                        sumVY += o.vy;
                    } else if (dist < mixRadius) {
                        // Other species repel by at most 0.6, fading to 0 at mixRadius; halfway
                        // there it is 0.3.
                        const double push = (1 - dist / mixRadius) / dist * 0.6;
                        sepX -= dx * push;
                        sepY -= dy * push;
                    }
                    maxFear = std::max(maxFear, o.fear);
                }
            }
        }

        // 4–5. Separation, alignment, cohesion and milling.
        double ax = 420 * sepX;
        double ay = 420 * sepY;
        if (n > 0) {
            const double align = sp.alignment * 1.4;
            const double cohesion = sp.cohesion * (1 - 0.8 * f.fear);
            ax += (sumVX / n - f.vx) * align + (sumDX / n) * cohesion;
            ay += (sumVY / n - f.vy) * align + (sumDY / n) * cohesion;
            if (sp.mill > 0) {
                double L = std::sqrt(sumDX * sumDX + sumDY * sumDY);
                if (L == 0)
                    L = 1;
                // Pushes at right angles to the direction of the school's centre, so the school
                // circles it, with spin choosing the sense. Fear stops the circling.
                const double m = f.spin * sp.mill * (1 - f.fear);
                ax += -sumDY / L * m;
                ay += sumDX / L * m;
            }
        }

        // 6. Flee the sharks: away from the body and out of their path.
        double threat = 0;
        for (const Shark &shark : sharks) {
            const double R = 0.6 * shark.length + 60;
            double px = shark.spineX(0);
            double py = shark.spineY(0);
            double best = (f.x - px) * (f.x - px) + (f.y - py) * (f.y - py);
            // Checks the snout and four points along the body and keeps the nearest, so a fish
            // beside the flank flees the flank.
            for (int p = 3; p <= 12; p += 3) {
                const double qx = shark.spineX(p);
                const double qy = shark.spineY(p);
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
            // Falls with the square: at half of R the force is a quarter of its full strength,
            // while the threat is still 0.5.
            const double F = (1 - dist / R) * (1 - dist / R);
            const double awayX = (f.x - px) / dist;
            const double awayY = (f.y - py) / dist;
            const double ch = std::cos(shark.heading);
            const double sh = std::sin(shark.heading);
            // The sign of a cross product: on which side of the shark's line of travel the fish
            // lies. The sideways push below leads farther to that same side.
            const double side = ch * (f.y - shark.spineY(0)) - sh * (f.x - shark.spineX(0)) >= 0 ? 1 : -1;
            threat = std::max(threat, 1 - dist / R);
            ax += (0.7 * awayX - 0.9 * side * sh) * 1100 * F;
            ay += (0.7 * awayY + 0.9 * side * ch) * 1100 * F;
        }

        // 7. Fear decays, follows the threat and spreads from neighbours.
        const double base = std::max(f.fear * fearDecay, threat);
        // Passed on weakened, so panic dies out with distance from the shark: a calm fish beside
        // one with fear 1 rises to 0.086 in a step.
        const double spread = 0.86 * maxFear;
        f.fear = spread > base ? base + 0.1 * (spread - base) : base;

        // 8. Walls.
        if (f.x < 36)
            ax += 7 * (36 - f.x);
        // Like a spring, without a hard stop: at the very edge, 36 pixels in, the pull is 252
        // pixels/s².
        if (f.x > W - 36)
            ax -= 7 * (f.x - (W - 36));
        if (f.y < 36)
            ay += 7 * (36 - f.y);
        if (f.y > H - 36)
            ay -= 7 * (f.y - (H - 36));

        // 9–12. Current, wander and the pull towards the cruising speed.
        current(flow, f.x, f.y, time);
        const double r1 = draw();
        const double r2 = draw();
        // Read before the velocity changes; the turn rate below is measured against it.
        const double oldAngle = std::atan2(f.vy, f.vx);
        const double e = sp.cruise * (1 + 1.3 * f.fear) - s;
        const double vy0 = f.vy;
        f.vx += (ax + 0.5 * flow.x + (r1 - 0.5) * sp.wander + 1.6 * e * hx) * dt;
        // Only vertical speed is damped, which keeps schools swimming level; fear loosens this so
        // that they can dive away.
        f.vy +=
            (ay + 0.5 * flow.y + (r2 - 0.5) * sp.wander - vy0 * sp.damping * (1 - 0.7 * f.fear) + 1.6 * e * hy) * dt;

        // 13. Speed limits.
        const double S = std::sqrt(f.vx * f.vx + f.vy * f.vy);
        const double vmax = sp.maxSpeed * (1 + 1.8 * f.fear);
        if (S > vmax) {
            f.vx *= vmax / S;
            f.vy *= vmax / S;
        } else if (S > 0.001 && S < sp.minSpeed) {
            // Speeds of 0.001 or less are left alone, since scaling them up would divide by almost
            // nothing.
            f.vx *= sp.minSpeed / S;
            f.vy *= sp.minSpeed / S;
        }

        // 14–15. Turn rate and position.
        f.turn += (angleDiff(oldAngle, std::atan2(f.vy, f.vx)) / dt - f.turn) * turnSmoothing;
        // Fish may stray 60 pixels outside, within the spare buckets. The velocity is kept, and
        // the wall force turns them back.
        f.x = clampValue(f.x + f.vx * dt, -60, W + 60);
        f.y = clampValue(f.y + f.vy * dt, -60, H + 60);
    }
}

void World::respawn()
{
    m_ready.clear();
    for (std::size_t i = 0; i < fish.size(); ++i)
        if (!fish[i].alive && fish[i].respawnAt <= time)
            m_ready.push_back(int(i));
    const int ready = int(m_ready.size());
    // A lone fish waits for a second one; 2 to 5 wait until 9 s after the last arrival, and 6 or
    // more come at once.
    if (ready < 2 || (ready < 6 && time - lastSpawn < 9))
        return;

    const double W = width;
    const double H = height;
    lastSpawn = time;
    const int side = randInt(0, 3);
    const double r = rand(0.15, 0.85);
    double entryX = 0, entryY = 0;
    switch (side) {
    case 0:
        entryX = -20;
        entryY = r * H;
        break;
    case 1:
        entryX = W + 20;
        entryY = r * H;
        break;
    case 2:
        entryX = r * W;
        entryY = -20;
        break;
    default:
        entryX = r * W;
        entryY = H + 20;
        break;
    }
    // Aims at the centre from whichever side was drawn, up to 0.5 rad off.
    const double heading = std::atan2(H / 2 - entryY, W / 2 - entryX) + rand(-0.5, 0.5);
    const int j = pickSpecies();
    const Species &sp = species[std::size_t(j)];
    const int spin = draw() < 0.5 ? 1 : -1;

    // Fish beyond the species' largest school stay dead and are gathered again in the next step.
    const int school = std::min(ready, sp.schoolMax);
    for (int k = 0; k < school; ++k) {
        Fish &f = fish[std::size_t(m_ready[std::size_t(k)])];
        f.alive = true;
        // A revived fish takes the new school's species, which may differ from its old one; its
        // brightness stays.
        f.species = j;
        f.fear = 0;
        f.turn = 0;
        f.spin = spin;
        f.x = entryX + (2 * draw() - 1) * hashCell;
        f.y = entryY + (2 * draw() - 1) * hashCell;
        f.vx = std::cos(heading) * sp.cruise * 1.4;
        f.vy = std::sin(heading) * sp.cruise * 1.4;
    }
}

void World::step()
{
    time += dt;
    rebuildHash();
    stepFish();
    stepSharks();
    // Runs last, so revived fish enter the bucket lists with the next step's rebuildHash, before
    // stepFish reads them.
    respawn();
}

} // namespace orvane::ocean
