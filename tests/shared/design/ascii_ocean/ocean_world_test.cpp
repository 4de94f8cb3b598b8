#include "shared/design/ascii_ocean/ocean_world.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <set>

namespace orvane::ocean {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double dt = 1.0 / 60;
constexpr double cellW = 12;
constexpr double cellH = 18;

// A random source whose next draws a test writes down; once the script is
// used up it falls back to a seeded generator (or a constant).
struct Script {
    std::deque<double> next;
    OceanDraw fallback = seededDraw(7);
    int drawn = 0;
};

OceanDraw scripted(const std::shared_ptr<Script> &script)
{
    return [script] {
        ++script->drawn;
        if (script->next.empty())
            return script->fallback();
        const double v = script->next.front();
        script->next.pop_front();
        return v;
    };
}

OceanDraw constantDraw(double v)
{
    return [v] { return v; };
}

bool finite(double v)
{
    return std::isfinite(v);
}

// A seeded world with only the fish and sharks a test sets up alive: every
// other fish is dead until far in the future.
struct Stage {
    std::shared_ptr<Script> script = std::make_shared<Script>();
    World world{scripted(script)};

    explicit Stage(double w = 1200, double h = 800)
    {
        world.resize(w, h, cellW, cellH);
        for (Fish &f : world.fish) {
            f.alive = false;
            f.respawnAt = 1e9;
        }
    }
    Fish &fish(int i, double x, double y, double vx = 0, double vy = 0)
    {
        Fish &f = world.fish[std::size_t(i)];
        f.alive = true;
        f.x = x;
        f.y = y;
        f.vx = vx;
        f.vy = vy;
        return f;
    }
    // Keeps the first shark only, straight along `heading` from its snout.
    Shark &loneShark(double x, double y, double heading)
    {
        world.sharks.resize(1);
        Shark &s = world.sharks[0];
        s.heading = heading;
        s.wander = 0;
        s.prey = -1;
        s.nextSearch = 1e9;
        const double seg = s.length / 19;
        for (int j = 0; j < Shark::spinePoints; ++j) {
            s.spine[std::size_t(2 * j)] = float(x - std::cos(heading) * seg * j);
            s.spine[std::size_t(2 * j + 1)] = float(y - std::sin(heading) * seg * j);
        }
        return s;
    }
};

// --- Helpers ----------------------------------------------------------------

TEST(OceanHelpers, AngleDiffFoldsTheTruncatedRemainderIntoHalfTurns)
{
    struct Case {
        double a, b, expected;
    };
    const Case cases[] = {
        {0, 3 * pi / 2, -pi / 2},
        {0, -3 * pi / 2, pi / 2},
        {0, pi / 2, pi / 2},
        {3, -3, -6 + 2 * pi},
        {-10, 10, 20 - 6 * pi},
        {0.5, 0.5 + 4 * pi + 0.25, 0.25},
        // A remainder (not a floor modulo) keeps the dividend's sign, so an
        // exact half turn backwards stays −π and forwards stays π.
        {pi, 0, -pi},
        {0, -pi, -pi},
        {0, pi, pi},
    };
    for (const Case &c : cases) {
        const double d = angleDiff(c.a, c.b);
        EXPECT_NEAR(d, c.expected, 1e-12) << c.a << " → " << c.b;
        EXPECT_GE(d, -pi);
        EXPECT_LE(d, pi);
    }
}

TEST(OceanHelpers, RandIntCoversBothEndsEvenly)
{
    World world(seededDraw(11));
    std::array<int, 4> seen{};
    constexpr int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        const int v = world.randInt(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        ++seen[std::size_t(v)];
    }
    for (int n : seen)
        EXPECT_NEAR(double(n) / draws, 0.25, 0.015);

    // The extreme draws land on the two ends of the range.
    World low(constantDraw(0.0));
    World high(constantDraw(std::nextafter(1.0, 0.0)));
    EXPECT_EQ(low.randInt(-2, 5), -2);
    EXPECT_EQ(high.randInt(-2, 5), 5);
}

TEST(OceanHelpers, SpeciesArePickedByWeight)
{
    // Weights 3, 3, 3, 2, 1 over a total of 12: r = draw·12, a species is
    // chosen once its running remainder reaches 0.
    struct Case {
        double draw;
        int species;
    };
    const Case cases[] = {{0.0, 0},    {0.25, 0}, {0.2501, 1}, {0.5, 1},   {0.75, 2},
                          {0.7501, 3}, {0.9, 3},  {0.92, 4},   {0.9999, 4}};
    for (const Case &c : cases) {
        World world(constantDraw(c.draw));
        EXPECT_EQ(world.pickSpecies(), c.species) << c.draw;
    }
    World world(seededDraw(3));
    std::array<int, 5> seen{};
    constexpr int draws = 60000;
    for (int i = 0; i < draws; ++i)
        ++seen[std::size_t(world.pickSpecies())];
    const std::array<double, 5> share = {3 / 12.0, 3 / 12.0, 3 / 12.0, 2 / 12.0, 1 / 12.0};
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(double(seen[i]) / draws, share[i], 0.01) << i;
}

// --- Seeding ----------------------------------------------------------------

TEST(OceanSeeding, TheFishCountFollowsTheAreaWithinItsBounds)
{
    struct Case {
        double w, h;
        std::size_t fish;
    };
    const Case cases[] = {{1200, 800, 218}, {400, 300, 85}, {4000, 3000, 340}, {1440, 900, 295}};
    for (const Case &c : cases) {
        World world(seededDraw(5));
        world.resize(c.w, c.h, cellW, cellH);
        EXPECT_EQ(world.fish.size(), c.fish) << c.w << "×" << c.h;
        EXPECT_EQ(world.sharks.size(), 4u);
        EXPECT_EQ(world.next.size(), world.fish.size());
        for (const Fish &f : world.fish) {
            ASSERT_TRUE(f.alive);
            EXPECT_GE(f.brightness, 0.55);
            EXPECT_LE(f.brightness, 1.0);
            EXPECT_NEAR(std::hypot(f.vx, f.vy), species[std::size_t(f.species)].cruise, 1e-9);
            // Roughly left or right: within half a radian of the x axis.
            EXPECT_LT(std::abs(f.vy), std::abs(f.vx));
        }
    }
}

TEST(OceanSeeding, SchoolsAreWholeUntilTheLastIsCutToTheTarget)
{
    // A constant draw makes every school the same: its species, its size, its
    // spin and its centre. Each fish's offset from the centre is scaled by the
    // square root of its school's size, so the cut school stands apart.
    struct Case {
        double draw, w, h;
        int species, schoolSize, lastSchool, spin;
    };
    const Case cases[] = {
        // Species 4 (8…12): schools of 12, 85 = 7·12 + 1.
        {0.999, 400, 300, 4, 12, 1, -1},
        // Species 0 (18…28): schools of 18, 218 = 12·18 + 2.
        {0.0, 1200, 800, 0, 18, 2, 1},
        // Species 2 (12…20) at draw 0.6: floor(12 + 0.6·9) = 17; 340 = 20·17.
        {0.6, 4000, 3000, 2, 17, 17, -1},
    };
    for (const Case &c : cases) {
        World world(constantDraw(c.draw));
        world.resize(c.w, c.h, cellW, cellH);
        ASSERT_FALSE(world.fish.empty());
        const std::size_t cut = world.fish.size() - std::size_t(c.lastSchool);
        EXPECT_EQ(cut % std::size_t(c.schoolSize), 0u) << c.draw;

        const double centreX = 0.06 * c.w + c.draw * (0.94 * c.w - 0.06 * c.w);
        const double centreY = 0.08 * c.h + c.draw * (0.92 * c.h - 0.08 * c.h);
        const double offset = 2 * c.draw - 1;
        const double spreadX = species[std::size_t(c.species)].spacingX * cellW;
        const double spreadY = species[std::size_t(c.species)].spacingY * cellH;
        const double heading = (c.draw - 0.5) + (c.draw < 0.5 ? 0 : pi);
        for (std::size_t i = 0; i < world.fish.size(); ++i) {
            const Fish &f = world.fish[i];
            const double root = std::sqrt(i < cut ? double(c.schoolSize) : double(c.lastSchool));
            ASSERT_EQ(f.species, c.species) << i;
            EXPECT_EQ(f.spin, c.spin);
            EXPECT_NEAR(f.x, centreX + offset * spreadX * root, 1e-9) << i;
            EXPECT_NEAR(f.y, centreY + offset * spreadY * root * 0.6, 1e-9) << i;
            EXPECT_NEAR(std::atan2(f.vy, f.vx), std::remainder(heading, 2 * pi), 1e-9);
            EXPECT_NEAR(f.brightness, 0.55 + 0.45 * c.draw, 1e-12);
        }
    }
}

TEST(OceanSeeding, DrawsInOrderSharksFirstThenEachSchoolAndItsFish)
{
    // Each shark draws its orbit (f), angle (g), phase (p) and hunger (q);
    // then the first school its species, size, spin, centre (u, v),
    // direction and heading jitter, and each of its fish a, c and k.
    const double W = 400, H = 300, m = 300, aspect = W / m;
    const double sharkDraws[4][4] = {
        {0.1, 0.2, 0.3, 0.4}, {0.5, 0.6, 0.7, 0.8}, {0.15, 0.25, 0.35, 0.45}, {0.55, 0.65, 0.75, 0.85}};
    auto script = std::make_shared<Script>();
    for (const auto &d : sharkDraws)
        script->next.insert(script->next.end(), {d[0], d[1], d[2], d[3]});
    // Species 4, 12 fish, spin +1, centre (0.3, 0.6), swimming left, +0.3 rad.
    script->next.insert(script->next.end(), {0.95, 0.999, 0.2, 0.3, 0.6, 0.7, 0.8});
    const auto a = [](int j) { return 0.1 + 0.05 * j; };
    const auto c = [](int j) { return 0.9 - 0.05 * j; };
    const auto k = [](int j) { return 0.02 * j; };
    for (int j = 0; j < 12; ++j)
        script->next.insert(script->next.end(), {a(j), c(j), k(j)});

    World world(scripted(script));
    world.resize(W, H, cellW, cellH);

    for (const Shark &s : world.sharks) {
        const int i = s.id - 1;
        const double *d = sharkDraws[i];
        const double theta = i / 4.0 * 2 * pi + (0.8 * d[1] - 0.4);
        EXPECT_NEAR(s.orbitRadius, m * (0.28 + 0.12 * d[0]), 1e-9) << s.id;
        EXPECT_NEAR(s.heading, theta + s.orbitDir * pi / 2, 1e-12) << s.id;
        EXPECT_NEAR(s.spineX(0), W / 2 + std::cos(theta) * s.orbitRadius * aspect * 0.9, 1e-4) << s.id;
        EXPECT_NEAR(s.spineY(0), H / 2 + std::sin(theta) * s.orbitRadius, 1e-4) << s.id;
        EXPECT_NEAR(s.phase, 2 * pi * d[2], 1e-12) << s.id;
        EXPECT_NEAR(s.hunger, 0.25 + 0.5 * d[3], 1e-12) << s.id;
    }

    const double root = std::sqrt(12.0);
    const double heading = 0.3 + pi;
    for (int j = 0; j < 12; ++j) {
        const Fish &f = world.fish[std::size_t(j)];
        EXPECT_EQ(f.species, 4);
        EXPECT_EQ(f.spin, 1);
        EXPECT_NEAR(f.x, 0.06 * W + 0.3 * (0.94 * W - 0.06 * W) + (2 * a(j) - 1) * 1.4 * cellW * root, 1e-9) << j;
        EXPECT_NEAR(f.y, 0.08 * H + 0.6 * (0.92 * H - 0.08 * H) + (2 * c(j) - 1) * 1.1 * cellH * root * 0.6, 1e-9) << j;
        EXPECT_NEAR(f.brightness, 0.55 + 0.45 * k(j), 1e-12) << j;
        EXPECT_NEAR(f.vx, std::cos(heading) * 26, 1e-9);
        EXPECT_NEAR(f.vy, std::sin(heading) * 26, 1e-9);
    }
    EXPECT_NE(world.fish[12].x, world.fish[0].x); // the next school draws on
}

TEST(OceanSeeding, AnEmptyExtentWaitsForTheFirstRealSize)
{
    World world(seededDraw(2));
    world.resize(0, 0, cellW, cellH);
    world.resize(800, 0, cellW, cellH);
    EXPECT_TRUE(world.fish.empty());
    EXPECT_TRUE(world.sharks.empty());
    for (int i = 0; i < 5; ++i)
        world.step(); // steps an empty world without fault
    world.resize(1200, 800, cellW, cellH);
    EXPECT_EQ(world.fish.size(), 218u);
    EXPECT_EQ(world.sharks.size(), 4u);
}

TEST(OceanSeeding, LaterResizesKeepTheFishClampedAndLeaveTheSharks)
{
    struct Case {
        double w, h;
    };
    const Case cases[] = {{1600, 1000}, {700, 500}};
    for (const Case &c : cases) {
        World world(seededDraw(9));
        world.resize(1200, 800, cellW, cellH);
        for (int i = 0; i < 600; ++i)
            world.step();
        world.fish[3].alive = false; // dead fish are clamped too
        world.fish[3].x = -50;
        const std::vector<Fish> before = world.fish;
        const std::vector<Shark> sharks = world.sharks;

        world.resize(c.w, c.h, 10, 20);
        ASSERT_EQ(world.fish.size(), before.size());
        EXPECT_EQ(world.width, c.w);
        EXPECT_EQ(world.height, c.h);
        EXPECT_DOUBLE_EQ(world.hashCell, 60); // max(3·20, 5.5·10)
        EXPECT_DOUBLE_EQ(world.mixRadius, 30);
        EXPECT_DOUBLE_EQ(world.spreadX[0], 18);
        EXPECT_DOUBLE_EQ(world.spreadY[3], 26);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(world.fish[i].x, clampValue(before[i].x, 0, c.w)) << i;
            EXPECT_EQ(world.fish[i].y, clampValue(before[i].y, 0, c.h)) << i;
            EXPECT_EQ(world.fish[i].vx, before[i].vx);
            EXPECT_EQ(world.fish[i].species, before[i].species);
            EXPECT_EQ(world.fish[i].alive, before[i].alive);
        }
        ASSERT_EQ(world.sharks.size(), sharks.size());
        for (std::size_t i = 0; i < sharks.size(); ++i) {
            EXPECT_EQ(world.sharks[i].spine, sharks[i].spine);
            EXPECT_EQ(world.sharks[i].heading, sharks[i].heading);
            EXPECT_EQ(world.sharks[i].orbitRadius, sharks[i].orbitRadius);
        }
    }
}

// --- Spatial hash -----------------------------------------------------------

TEST(OceanHash, FilesEveryLivingFishOnceInItsClampedBucket)
{
    World world(seededDraw(4));
    world.resize(1200, 800, cellW, cellH); // buckets of 66
    // A second filing, after the fish have moved, starts from empty buckets.
    world.rebuildHash();
    for (Fish &f : world.fish) {
        f.x = std::fmod(f.x * 7.3, 1200);
        f.y = std::fmod(f.y * 5.1, 800);
    }
    world.fish[0].x = -60; // left margin
    world.fish[0].y = -60;
    world.fish[1].x = 1260; // right margin
    world.fish[1].y = 860;
    world.fish[2].alive = false;
    world.rebuildHash();

    EXPECT_EQ(world.hashCols, 19 + 4);
    EXPECT_EQ(world.hashRows, 13 + 4);
    EXPECT_EQ(world.bucketOf(-60, -60), 1 * world.hashCols + 1);
    EXPECT_EQ(world.bucketOf(1260, 860), (13 + 2) * world.hashCols + (19 + 2));
    EXPECT_EQ(world.bucketOf(-1e12, 1e12), (world.hashRows - 1) * world.hashCols);

    std::vector<int> found(world.fish.size(), 0);
    int total = 0;
    for (std::size_t b = 0; b < world.heads.size(); ++b) {
        int inBucket = 0;
        for (int i = world.heads[b]; i >= 0; i = world.next[std::size_t(i)]) {
            ASSERT_LE(inBucket, int(world.fish.size())) << "a chain runs in a circle";
            ++found[std::size_t(i)];
            ++inBucket;
            EXPECT_EQ(world.bucketOf(world.fish[std::size_t(i)].x, world.fish[std::size_t(i)].y), int(b));
        }
        EXPECT_EQ(inBucket, world.counts[b]);
        total += world.counts[b];
    }
    EXPECT_EQ(total, int(world.fish.size()) - 1);
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i], i == 2 ? 0 : 1) << i;
}

// --- Respawn ----------------------------------------------------------------

TEST(OceanRespawn, SchoolsReturnByTheReadyCountAndTheNineSecondPause)
{
    struct Case {
        const char *name;
        int ready;
        double sinceLast;
        bool returns;
    };
    const Case cases[] = {
        {"one fish never alone", 1, 100, false},
        {"two before nine seconds", 2, 8.9, false},
        {"two after nine seconds", 2, 9.0, true},
        {"five before nine seconds", 5, 8.9, false},
        {"six at once", 6, 0.5, true},
        {"six right after a school", 6, 0, true},
    };
    for (const Case &c : cases) {
        Stage stage;
        World &w = stage.world;
        w.time = 50;
        w.lastSpawn = w.time - c.sinceLast;
        for (int i = 0; i < c.ready; ++i)
            w.fish[std::size_t(10 + i)].respawnAt = w.time - 1;
        w.fish[40].respawnAt = w.time + 0.01; // not yet ready
        w.respawn();
        const auto alive = std::count_if(w.fish.begin(), w.fish.end(), [](const Fish &f) { return f.alive; });
        EXPECT_EQ(alive, c.returns ? c.ready : 0) << c.name;
        EXPECT_EQ(w.lastSpawn, c.returns ? w.time : w.time - c.sinceLast) << c.name;
        EXPECT_FALSE(w.fish[40].alive) << c.name;
    }
}

TEST(OceanRespawn, ASchoolNeverExceedsTheChosenSpeciesSize)
{
    // Species draws 0.1, 0.4, 0.7, 0.8 and 0.95 pick species 0, 1, 2, 3, 4.
    const double speciesDraws[] = {0.1, 0.4, 0.7, 0.8, 0.95};
    for (int j = 0; j < 5; ++j) {
        Stage stage;
        World &w = stage.world;
        w.time = 20;
        for (int i = 0; i < 40; ++i)
            w.fish[std::size_t(5 * i)].respawnAt = 0;
        stage.script->next = {0.5, 0.5, 0.5, speciesDraws[j], 0.5};
        w.respawn();
        int returned = 0;
        for (const Fish &f : w.fish)
            if (f.alive) {
                ++returned;
                EXPECT_EQ(f.species, j);
            }
        EXPECT_EQ(returned, species[std::size_t(j)].schoolMax) << j;
        // The first ready fish in list order return; the rest wait for the
        // next school.
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(w.fish[std::size_t(5 * i)].alive, i < returned) << j << " " << i;
    }
}

TEST(OceanRespawn, TheSchoolEntersFromTheDrawnSideTowardsTheCentre)
{
    struct Case {
        double sideDraw;
        double entryX, entryY; // with r = 0.5: half way along the side
    };
    const double W = 1200, H = 800;
    const Case cases[] = {{0.1, -20, 0.5 * H}, {0.3, W + 20, 0.5 * H}, {0.6, 0.5 * W, -20}, {0.9, 0.5 * W, H + 20}};
    for (const Case &c : cases) {
        Stage stage(W, H);
        World &w = stage.world;
        w.time = 30;
        const double brightness[] = {w.fish[7].brightness, w.fish[8].brightness, w.fish[9].brightness};
        for (int i = 7; i < 10; ++i) {
            w.fish[std::size_t(i)].respawnAt = 0;
            w.fish[std::size_t(i)].fear = 0.8;
            w.fish[std::size_t(i)].turn = 2;
        }
        // side, r, heading jitter 0.75 (+0.25 rad), species 3 (draw 0.8),
        // spin −1, then each fish's x and y offsets.
        stage.script->next = {c.sideDraw, 0.5, 0.75, 0.8, 0.7, 0.75, 0.25, 0.0, 1.0 - 1.0 / 1024, 0.5, 0.5};
        w.respawn();
        const double heading = std::atan2(H / 2 - c.entryY, W / 2 - c.entryX) + 0.25;
        const double speed = species[3].cruise * 1.4;
        const double offsets[3][2] = {{0.5, -0.5}, {-1, 1 - 2.0 / 1024}, {0, 0}};
        for (int i = 0; i < 3; ++i) {
            const Fish &f = w.fish[std::size_t(7 + i)];
            ASSERT_TRUE(f.alive);
            EXPECT_EQ(f.species, 3);
            EXPECT_EQ(f.spin, -1);
            EXPECT_EQ(f.fear, 0);
            EXPECT_EQ(f.turn, 0);
            EXPECT_EQ(f.brightness, brightness[i]);
            EXPECT_NEAR(f.x, c.entryX + offsets[i][0] * w.hashCell, 1e-9) << c.sideDraw << " " << i;
            EXPECT_NEAR(f.y, c.entryY + offsets[i][1] * w.hashCell, 1e-9) << c.sideDraw << " " << i;
            EXPECT_NEAR(f.vx, std::cos(heading) * speed, 1e-9);
            EXPECT_NEAR(f.vy, std::sin(heading) * speed, 1e-9);
        }
        EXPECT_TRUE(stage.script->next.empty());
    }
}

// --- Sharks: seeding --------------------------------------------------------

TEST(OceanSharks, LengthsFollowTheShorterSideAndAreListedShortestFirst)
{
    struct Case {
        double w, h, base;
    };
    const Case cases[] = {{500, 386, 170},  {386, 900, 170},  {300, 200, 170},
                          {1200, 800, 352}, {1500, 978, 430}, {4000, 3000, 430}};
    for (const Case &c : cases) {
        World world(seededDraw(8));
        world.resize(c.w, c.h, cellW, cellH);
        ASSERT_EQ(world.sharks.size(), 4u);
        const int ids[] = {2, 4, 3, 1};
        const double scales[] = {0.7, 0.77, 0.84, 1.0};
        for (int i = 0; i < 4; ++i) {
            const Shark &s = world.sharks[std::size_t(i)];
            EXPECT_EQ(s.id, ids[i]) << c.w << "×" << c.h;
            EXPECT_NEAR(s.length, c.base * scales[i], 1e-9) << c.w << "×" << c.h;
            EXPECT_EQ(s.kind, SharkKind::classic);
            EXPECT_EQ(s.scale, scales[i]);
        }
    }
}

TEST(OceanSharks, SeededSharksLieStraightOnOppositeOrbits)
{
    const double W = 1200, H = 800, m = 800;
    World world(seededDraw(21));
    world.resize(W, H, cellW, cellH);
    for (const Shark &s : world.sharks) {
        EXPECT_EQ(s.orbitDir, s.id % 2 == 1 ? 1 : -1) << s.id; // index 0 and 2 even
        EXPECT_GE(s.orbitRadius, 0.28 * m);
        EXPECT_LE(s.orbitRadius, 0.40 * m);
        EXPECT_GE(s.hunger, 0.25);
        EXPECT_LE(s.hunger, 0.75);
        EXPECT_GE(s.phase, 0);
        EXPECT_LT(s.phase, 2 * pi);
        EXPECT_EQ(s.speed, 30);
        EXPECT_EQ(s.prey, -1);

        // The snout on the stretched orbit, in the quarter of its index.
        const double b = (s.spineX(0) - W / 2) / (W / m * 0.9);
        const double e = s.spineY(0) - H / 2;
        EXPECT_NEAR(std::hypot(b, e), s.orbitRadius, 1e-3);
        const double theta = std::atan2(e, b);
        EXPECT_LE(std::abs(angleDiff((s.id - 1) / 4.0 * 2 * pi, theta)), 0.4 + 1e-6) << s.id;
        EXPECT_NEAR(angleDiff(theta + s.orbitDir * pi / 2, s.heading), 0, 1e-4);

        // A straight body trailing behind the snout.
        for (int j = 1; j < Shark::spinePoints; ++j) {
            const double dx = s.spineX(j) - s.spineX(j - 1);
            const double dy = s.spineY(j) - s.spineY(j - 1);
            EXPECT_NEAR(std::hypot(dx, dy), s.length / 19, 1e-3);
            EXPECT_NEAR(angleDiff(s.heading + pi, std::atan2(dy, dx)), 0, 1e-4);
        }
    }
}

TEST(OceanSharks, PatrollingSharksCircleInTheirOrbitsDirection)
{
    // Each shark alone (so that no other pushes it), never hungry enough to
    // hunt: over a minute its snout sweeps round the centre in the direction
    // of its orbit.
    for (int k = 0; k < 4; ++k) {
        Stage stage;
        World &w = stage.world;
        const Shark lone = w.sharks[std::size_t(k)];
        w.sharks = {lone};
        const Shark &s = w.sharks[0];
        const auto angleOf = [&] { return std::atan2(s.spineY(0) - 400, s.spineX(0) - 600); };
        double swept = 0;
        double last = angleOf();
        for (int step = 0; step < 60 * 60; ++step) {
            w.sharks[0].hunger = 0;
            w.step();
            const double a = angleOf();
            swept += angleDiff(last, a);
            last = a;
        }
        EXPECT_GT(swept * s.orbitDir, pi) << "shark " << s.id << " swept " << swept;
    }
}

// --- Sharks: hunting and eating ---------------------------------------------

TEST(OceanSharks, HuntsALivingPreyOnlyAboveThirtyPercentHunger)
{
    // Chasing raises the speed goal above cruising; patrolling keeps it.
    struct Case {
        const char *name;
        double hunger;
        bool preyAlive;
        bool chases;
    };
    const Case cases[] = {
        {"hungry", 0.3, true, true},
        {"not hungry enough", 0.299, true, false},
        {"prey eaten meanwhile", 0.9, false, false},
    };
    for (const Case &c : cases) {
        Stage stage;
        World &w = stage.world;
        Shark &s = stage.loneShark(300, 150, 0);
        Fish &prey = stage.fish(0, 450, 150);
        prey.alive = c.preyAlive;
        s.prey = 0;
        s.hunger = c.hunger;
        const double cruise = 0.04 * s.length + 30;
        s.speed = cruise;
        w.stepSharks();
        if (c.chases) {
            EXPECT_GT(s.speed, cruise + 0.1) << c.name;
        } else {
            EXPECT_NEAR(s.speed, cruise, 1e-9) << c.name;
        }
        EXPECT_EQ(s.prey, 0) << c.name; // kept until the next search
    }
}

TEST(OceanSharks, EatsEveryFishAtTheSnoutWhileHungerIsAboveFifteenPercent)
{
    struct Case {
        double hunger;
        int fish;
        double hungerAfter;
    };
    // Hunger rises by 0.0005 first and is tested once, before the meal.
    const Case cases[] = {{0.149, 2, 0.1495}, {0.15, 1, 0}, {0.9, 3, 0.9005 - 3 * 0.16}, {0.2, 3, 0}};
    for (const Case &c : cases) {
        Stage stage;
        World &w = stage.world;
        w.time = 12;
        Shark &s = stage.loneShark(300, 150, 0);
        s.hunger = c.hunger;
        for (int i = 0; i < c.fish; ++i)
            stage.fish(10 * i, 301 + 2 * i, 150 + i);
        Fish &away = stage.fish(200, 300 + 0.05 * s.length + 10, 150); // beyond the reach
        w.stepSharks();

        const bool eats = c.hunger + 0.0005 > 0.15;
        EXPECT_NEAR(s.hunger, c.hungerAfter, 1e-9) << c.hunger;
        ASSERT_EQ(w.events.size(), eats ? std::size_t(c.fish) : 0u) << c.hunger;
        for (int i = 0; i < c.fish; ++i) {
            const Fish &f = w.fish[std::size_t(10 * i)];
            EXPECT_EQ(f.alive, !eats);
            if (!eats)
                continue;
            EXPECT_GE(f.respawnAt, w.time + 3);
            EXPECT_LT(f.respawnAt, w.time + 8);
            EXPECT_EQ(w.events[std::size_t(i)].x, f.x);
            EXPECT_EQ(w.events[std::size_t(i)].y, f.y);
        }
        EXPECT_TRUE(away.alive);
    }
}

TEST(OceanSharks, PreySearchSeesOnlyNearFishInTheForwardCone)
{
    struct Case {
        const char *name;
        double angle;    // off the heading, degrees
        double distance; // from the snout, or past the reach when `pastReach`
        bool pastReach;
        bool chosen;
    };
    // The cone's edge is acos(0.2) ≈ 78.46°; the reach 0.9 × length + 160.
    const Case cases[] = {
        {"ahead", 0, 100, false, true},
        {"inside the cone", 78, 100, false, true},
        {"outside the cone", 79, 100, false, false},
        {"behind", 180, 60, false, false},
        {"just within the reach", 0, -0.3, true, true},
        {"just beyond the reach", 0, 0.3, true, false},
        {"on the snout", 0, 0.0005, false, false},
    };
    for (const Case &c : cases) {
        Stage stage;
        World &w = stage.world;
        const Shark &s = stage.loneShark(600, 400, 0.3);
        const double a = 0.3 + c.angle * pi / 180;
        const double d = c.pastReach ? 0.9 * s.length + 160 + c.distance : c.distance;
        stage.fish(5, 600 + std::cos(a) * d, 400 + std::sin(a) * d);
        w.rebuildHash();
        EXPECT_EQ(w.findPrey(s), c.chosen ? 5 : -1) << c.name;
    }
}

TEST(OceanSharks, PreySearchKeepsTheCurrentPreyUnlessAFishScoresBelowItByThirty)
{
    // Two fish straight ahead of a shark at x = 100, in buckets (66 px) of one
    // fish each, so their scores are their distances times 1.07: the near
    // one, 140 px ahead at x = 240, is the best.
    struct Case {
        const char *name;
        double farDistance;
        bool farIsCurrent;
        int expected;
    };
    const Case cases[] = {
        {"the best when there is none", 175, false, 20},
        {"kept below 1.3 times the best", 175, true, 30},
        {"dropped beyond 1.3 times the best", 182.0001, true, 20},
        {"dropped once out of reach", 500, true, 20},
        {"the first on ties", 140, false, 20},
    };
    for (const Case &c : cases) {
        Stage stage;
        World &w = stage.world;
        Shark &s = stage.loneShark(100, 400, 0);
        stage.fish(20, 240, 400);
        stage.fish(30, 100 + c.farDistance, 400);
        w.rebuildHash();
        ASSERT_EQ(w.counts[std::size_t(w.bucketOf(240, 400))], c.farDistance == 140 ? 2 : 1) << c.name;
        s.prey = c.farIsCurrent ? 30 : -1;
        EXPECT_EQ(w.findPrey(s), c.expected) << c.name;
    }
}

TEST(OceanSharks, CrowdedFishScoreWorse)
{
    Stage stage;
    World &w = stage.world;
    const Shark &s = stage.loneShark(100, 400, 0);
    stage.fish(1, 340, 400); // alone, 240 px ahead: 240·1.07
    // 200 px ahead, but five in one bucket: 200·1.35.
    for (int i = 0; i < 5; ++i)
        stage.fish(2 + i, 300 + i * 0.5, 402);
    w.rebuildHash();
    EXPECT_EQ(w.findPrey(s), 1);
}

TEST(OceanSharks, TurnsAreLimitedByModeAndBySpeedOverLength)
{
    // A shark at (300, 150) heading along +x on a 1200 × 800 ocean (length
    // 352): a prey 150 px to its side when chasing, the right wall ahead when
    // patrolling; both ask for a much larger turn than a step allows.
    struct Case {
        const char *name;
        bool chasing;
        double speed;
    };
    const Case cases[] = {
        {"patrol at speed", false, 100},
        {"patrol, slow", false, 30},
        {"chase at speed", true, 1000},
        {"chase, slow", true, 30},
    };
    for (const Case &c : cases) {
        Stage stage;
        World &w = stage.world;
        const double x = c.chasing ? 300 : 1240;
        Shark &s = stage.loneShark(x, c.chasing ? 150 : 400, 0);
        if (c.chasing) {
            stage.fish(0, 300, 300);
            s.prey = 0;
            s.hunger = 0.5;
        } else {
            s.hunger = 0.1;
        }
        s.speed = c.speed;
        s.turnRate = 0;
        w.stepSharks();
        const double closeness = c.chasing ? 1 - 150 / (0.9 * s.length) : 0;
        const double rate = std::min(c.chasing ? closeness + 1.7 : 0.8, c.speed / (0.22 * s.length));
        EXPECT_NEAR(std::abs(s.heading), rate * dt, 1e-12) << c.name;
        EXPECT_NEAR(std::abs(s.turnRate), rate * 0.05, 1e-9) << c.name;
    }
}

TEST(OceanSharks, TheBodyFollowsTheSnoutAsAChain)
{
    Stage stage;
    World &w = stage.world;
    Shark &s = stage.loneShark(300, 150, 0);
    stage.fish(0, 300, 300);
    s.prey = 0;
    for (int i = 0; i < 240; ++i) {
        s.hunger = 0.8;
        s.speed = 200; // turns as fast as chasing allows
        w.stepSharks();
        const double seg = s.length / 19;
        for (int j = 1; j < Shark::spinePoints; ++j) {
            ASSERT_NEAR(std::hypot(s.spineX(j) - s.spineX(j - 1), s.spineY(j) - s.spineY(j - 1)), seg, 1e-3);
            if (j >= 2) {
                const double a = std::atan2(s.spineY(j - 1) - s.spineY(j - 2), s.spineX(j - 1) - s.spineX(j - 2));
                const double b = std::atan2(s.spineY(j) - s.spineY(j - 1), s.spineX(j) - s.spineX(j - 1));
                ASSERT_LE(std::abs(angleDiff(a, b)), 0.16 + 1e-4) << i << " " << j;
            }
        }
        const double neck = std::atan2(s.spineY(1) - s.spineY(0), s.spineX(1) - s.spineX(0));
        ASSERT_LE(std::abs(angleDiff(s.heading + pi, neck)), 0.16 + 1e-4);
    }
}

// --- Fish -------------------------------------------------------------------

TEST(OceanFish, FishNearASharkFleeSidewaysOutOfItsPath)
{
    // A shark at (600, 400) heading along +x, its body trailing to the left;
    // a fish 30 px below its flank flees downwards, one above it upwards, and
    // a fish out of its reach stays calm.
    struct Case {
        double y;
        int side;
    };
    const Case cases[] = {{430, 1}, {370, -1}};
    for (const Case &c : cases) {
        Stage stage;
        World &w = stage.world;
        stage.loneShark(600, 400, 0);
        Fish &near = stage.fish(0, 560, c.y, 40, 0);
        Fish &far = stage.fish(1, 150, 150, 40, 0);
        for (int i = 0; i < 5; ++i) {
            w.time += dt;
            w.rebuildHash();
            w.stepFish();
        }
        EXPECT_GT(near.fear, 0.5) << c.y;
        EXPECT_GT(near.vy * c.side, 0) << c.y;
        EXPECT_GT((near.y - c.y) * c.side, 0) << c.y;
        EXPECT_EQ(far.fear, 0);
    }
}

TEST(OceanFish, FearSpreadsToTheFishThatSeeIt)
{
    // A frightened fish at x = 560; a calm one 30 px behind it looks at it
    // and catches 0.1 of 0.86 of its fear; one 30 px ahead of it has it in
    // the blind cone behind and stays calm. Both come before it in the list,
    // so they read its fear before its own step decays it.
    Stage stage;
    World &w = stage.world;
    w.sharks.clear();
    Fish &sees = stage.fish(0, 530, 400, 40, 0);
    Fish &blind = stage.fish(1, 590, 400, 40, 0);
    Fish &scared = stage.fish(2, 560, 400, 40, 0);
    sees.fear = blind.fear = 0;
    scared.fear = 1;
    w.rebuildHash();
    w.stepFish();
    EXPECT_NEAR(sees.fear, 0.086, 1e-12);
    EXPECT_EQ(blind.fear, 0);
    EXPECT_NEAR(scared.fear, std::exp(-0.7 / 60), 1e-12);
}

TEST(OceanSteps, EachStepDrawsInItsOrder)
{
    // A fish draws its wander across (r1) and then down (r2); each shark, in
    // list order, draws its wander.
    struct Case {
        double r1, r2;
    };
    const Case cases[] = {{0.9, 0.1}, {0.1, 0.9}};
    std::array<double, 2> vx{}, vy{};
    double wander = 0;
    for (std::size_t n = 0; n < 2; ++n) {
        Stage stage;
        World &w = stage.world;
        w.sharks.clear();
        const Species &sp = species[std::size_t(w.fish[0].species)];
        wander = sp.wander;
        // Cruising along +x: no pull towards the cruising speed.
        Fish &f = stage.fish(0, 600, 400, sp.cruise, 0);
        f.fear = 0;
        w.rebuildHash();
        stage.script->next = {cases[n].r1, cases[n].r2};
        w.stepFish();
        vx[n] = f.vx;
        vy[n] = f.vy;
        EXPECT_TRUE(stage.script->next.empty());
    }
    // Swapping the draws moves 0.8 of the wander from one axis to the other.
    EXPECT_NEAR((vx[0] - vx[1]) / dt, 0.8 * wander, 1e-6);
    EXPECT_NEAR((vy[0] - vy[1]) / dt, -0.8 * wander, 1e-6);

    Stage stage;
    World &w = stage.world;
    for (Shark &s : w.sharks)
        s.wander = 0;
    const double draws[] = {0.1, 0.3, 0.7, 0.95};
    stage.script->next = {draws[0], draws[1], draws[2], draws[3]};
    w.rebuildHash();
    w.stepSharks();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(w.sharks[i].wander, (draws[i] - 0.5) * dt * 3.2, 1e-15) << i;
}

TEST(OceanFish, FearDecaysWithoutAThreat)
{
    Stage stage;
    World &w = stage.world;
    w.sharks.clear();
    Fish &f = stage.fish(0, 600, 400, 40, 0);
    f.fear = 1;
    for (int i = 0; i < 60; ++i) {
        w.time += dt;
        w.rebuildHash();
        w.stepFish();
    }
    EXPECT_NEAR(f.fear, std::exp(-0.7), 1e-9); // e^(−0.7·dt) per step for a second
}

TEST(OceanFish, SpeedsStayWithinTheSpeciesBounds)
{
    World w(seededDraw(31));
    w.resize(1440, 900, cellW, cellH);
    for (int i = 0; i < 600; ++i) {
        w.step();
        for (const Fish &f : w.fish) {
            if (!f.alive)
                continue;
            const Species &sp = species[std::size_t(f.species)];
            const double speed = std::hypot(f.vx, f.vy);
            ASSERT_LE(speed, sp.maxSpeed * (1 + 1.8 * f.fear) * (1 + 1e-9));
            ASSERT_GE(speed, sp.minSpeed * (1 - 1e-9));
        }
    }
}

// --- A long run -------------------------------------------------------------

TEST(OceanWorld, ALongRunStaysFiniteAndInsideTheMargin)
{
    const double W = 1440, H = 900;
    World w(seededDraw(2024));
    w.resize(W, H, cellW, cellH);
    w.rebuildHash();
    const auto *heads = w.heads.data();
    const auto *counts = w.counts.data();
    const auto *next = w.next.data();
    std::size_t catches = 0;
    std::set<int> respawned;
    std::vector<bool> wasDead(w.fish.size(), false);
    for (int step = 0; step < 10000; ++step) {
        w.step();
        // A school enters up to one bucket beyond the 20 px outside an edge;
        // its first swim brings it into the margin.
        const double entry = 20 + w.hashCell;
        catches += w.events.size();
        w.events.clear(); // as the renderer does
        for (std::size_t i = 0; i < w.fish.size(); ++i) {
            const Fish &f = w.fish[i];
            const double margin = wasDead[i] && f.alive ? entry : 60;
            const bool sound = finite(f.x) && finite(f.y) && finite(f.vx) && finite(f.vy) && finite(f.turn) &&
                               f.x >= -margin && f.x <= W + margin && f.y >= -margin && f.y <= H + margin &&
                               f.fear >= 0 && f.fear <= 1;
            if (!sound) {
                ADD_FAILURE() << "step " << step << " fish " << i << " at (" << f.x << ", " << f.y << ") velocity ("
                              << f.vx << ", " << f.vy << ") fear " << f.fear << " turn " << f.turn;
                return;
            }
            if (wasDead[i] && f.alive)
                respawned.insert(int(i));
            wasDead[i] = !f.alive;
        }
        for (const Shark &s : w.sharks) {
            bool sound = finite(s.heading) && finite(s.speed) && finite(s.turnRate) && finite(s.phase) &&
                         s.hunger >= 0 && s.hunger <= 1;
            for (float v : s.spine)
                sound = sound && std::isfinite(v);
            if (!sound) {
                ADD_FAILURE() << "step " << step << " shark " << s.id << " heading " << s.heading << " speed "
                              << s.speed << " hunger " << s.hunger;
                return;
            }
        }
    }
    EXPECT_EQ(w.fish.size(), 295u);
    EXPECT_NEAR(w.time, 10000 * dt, 1e-6);
    EXPECT_GT(catches, 0u);
    EXPECT_GT(respawned.size(), 0u);
    // The bucket arrays were filled in place, never reallocated.
    EXPECT_EQ(w.heads.data(), heads);
    EXPECT_EQ(w.counts.data(), counts);
    EXPECT_EQ(w.next.data(), next);
}

} // namespace
} // namespace orvane::ocean
