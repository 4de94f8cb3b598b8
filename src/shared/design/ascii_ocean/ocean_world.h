#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvane::ocean {

// The simulated ocean behind the ASCII backdrop: fish schools of five
// species, four sharks, a drifting current and the catch events the renderer
// turns into sparks. Logical pixels (origin top left, y down), pixels per
// second, radians (0 along +x, growing towards +y), seconds of world time.
// Advanced by the hub in fixed 1/60 s steps: time += 1/60, then rebuildHash,
// stepFish, stepSharks and respawn, in that order. GUI thread only.

// Uniform doubles in [0, 1). In use it is seeded from the platform's entropy,
// so two runs differ; tests hand in a seeded or scripted one.
using OceanDraw = std::function<double()>;
OceanDraw entropyDraw();
OceanDraw seededDraw(std::uint64_t seed);

struct Species {
    double cruise;
    double maxSpeed;
    double minSpeed;
    int weight;
    int schoolMin;
    int schoolMax;
    double spacingX; // personal-space half-axes, in cell widths / heights
    double spacingY;
    double alignment;
    double cohesion;
    double wander;
    double mill;
    double damping;
};
// The five species, indexed by Fish::species.
extern const std::array<Species, 5> species;

struct Fish {
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    int species = 0;
    double fear = 0;
    bool alive = true;
    double respawnAt = 0;
    double turn = 0;
    double brightness = 0.55; // 0.55 … 1, fixed per fish
    int spin = 1;             // +1 or −1, shared by a school
};

// Where a fish was eaten; the renderer consumes and clears the queue.
struct Event {
    double x = 0;
    double y = 0;
};

struct Vec {
    double x = 0;
    double y = 0;
};

// The renderer stores the index of a kind, so the order is fixed.
enum class SharkKind : std::uint8_t { classic, hammerhead, zebra, tiger, greathammer, mako, thresher, nurse };

struct SharkSpec {
    SharkKind kind;
    double scale;
};
// The four sharks a world is seeded with, in order.
extern const std::array<SharkSpec, 4> sharkSpecs;

struct Shark {
    static constexpr int spinePoints = 20;

    int id = 1; // index of its SharkSpec + 1
    SharkKind kind = SharkKind::classic;
    double scale = 1;
    double length = 0;
    // 20 points as x0, y0, x1, y1, …; point 0 is the snout.
    std::array<float, 2 * spinePoints> spine{};
    double heading = 0;
    double speed = 30;
    double phase = 0;
    double turnRate = 0;
    double hunger = 0;
    double wander = 0;
    int orbitDir = 1;
    double orbitRadius = 0;
    int prey = -1; // index into World::fish, −1 for none
    double nextSearch = 0;

    double spineX(int j) const { return spine[2 * j]; }
    double spineY(int j) const { return spine[2 * j + 1]; }
};

// Truncated remainder of (b − a) by 2π, then folded into [−π, π].
double angleDiff(double a, double b);
double clampValue(double v, double lo, double hi);

class World {
public:
    explicit World(OceanDraw draw = entropyDraw());

    double width = 0;
    double height = 0;
    double time = 0;
    std::vector<Fish> fish;
    std::vector<Shark> sharks;
    std::vector<Event> events;

    double hashCell = 60;
    std::array<double, 5> spreadX{};
    std::array<double, 5> spreadY{};
    double mixRadius = 40;
    int hashCols = 0;
    int hashRows = 0;
    std::vector<std::int32_t> heads;   // first fish of each bucket, −1 for none
    std::vector<std::uint16_t> counts; // fish per bucket
    std::vector<std::int32_t> next;    // next fish in the same bucket, per fish
    double lastSpawn = 0;
    Vec flow;

    // Called whenever the ocean's extent grows, with the renderer's cell size.
    // The first call with a non-zero width seeds the world; later ones only
    // clamp the fish into the new bounds.
    void resize(double w, double h, double cellW, double cellH);

    void rebuildHash();
    void stepFish();
    void stepSharks();
    void respawn();
    // One whole step: time += 1/60 and the four operations above.
    void step();

    // The current at a point.
    void current(Vec &out, double x, double y, double t) const;
    // The bucket of a point (clamped to the grid), as rebuildHash files it.
    int bucketOf(double x, double y) const;
    // The fish a shark should hunt, or −1.
    int findPrey(const Shark &shark) const;

    // The shared random source and its helpers.
    double draw() { return m_draw(); }
    double rand(double a, double b) { return a + draw() * (b - a); }
    int randInt(int a, int b);
    int pickSpecies();

    // The four sharks of a world of this extent, shortest first.
    std::vector<Shark> seedSharks(double width, double height);

private:
    void seed();

    OceanDraw m_draw;
    std::vector<int> m_ready; // respawn's ready fish, reused every step
};

} // namespace orvane::ocean
