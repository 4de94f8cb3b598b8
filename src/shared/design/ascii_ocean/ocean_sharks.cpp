// The four sharks: seeding, the patrol and hunt of every step, the prey
// search and eating.
#include "shared/design/ascii_ocean/ocean_world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::ocean {

namespace {

// Seconds per step. World::step advances time by the same amount, so both must change together or
// speeds and turn rates no longer match the clock that times searches and respawns.
constexpr double dt = 1.0 / 60;
using std::numbers::pi;
// Each step closes about 1.8 % of the gap to the goal speed, so a shark takes roughly a second to
// gather pace or slow down.
constexpr double speedEasing = 0.018333333333333333; // 1.1/60

double length(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

} // namespace

// The position in this list decides a shark's id, its orbit direction and the quarter of the orbit
// it starts in; the scale multiplies the common base length.
const std::array<SharkSpec, 4> sharkSpecs = {{
    {SharkKind::classic, 1.0},
    {SharkKind::classic, 0.7},
    {SharkKind::classic, 0.84},
    {SharkKind::classic, 0.77},
}};

// Takes four draws per shark in a fixed order: orbit radius, angle, phase, hunger. Another order
// or number would change all that follows from a seeded source, the fish included. Both sides must
// be above zero, because the aspect divides by the shorter one.
std::vector<Shark> World::seedSharks(double w, double h)
{
    const double m = std::min(w, h);
    // A shorter side of 800 gives 352 pixels; below about 386 the base stays at 170 and above
    // about 977 at 430.
    const double base = clampValue(0.44 * m, 170, 430);
    const double aspect = w / m;

    std::vector<Shark> seeded;
    seeded.reserve(sharkSpecs.size());
    for (int i = 0; i < int(sharkSpecs.size()); ++i) {
        const SharkSpec &plan = sharkSpecs[std::size_t(i)];
        Shark s;
        const double f = draw();
        const double g = draw();
        s.orbitRadius = m * (0.28 + 0.12 * f);
        s.orbitDir = i % 2 == 0 ? 1 : -1;
        // Starts lie a quarter turn apart with up to 0.4 rad of jitter either way, so neighbours
        // keep at least 0.77 rad between them. The heading is then the tangent in the direction of
        // orbitDir, which the patrol in stepSharks continues.
        const double theta = (i / 4.0) * 2 * pi + (0.8 * g - 0.4);
        s.heading = theta + s.orbitDir * pi / 2;
        const double snoutX = w / 2 + std::cos(theta) * s.orbitRadius * aspect * 0.9;
        const double snoutY = h / 2 + std::sin(theta) * s.orbitRadius;
        s.kind = plan.kind;
        s.scale = plan.scale;
        s.length = base * plan.scale;
        const double seg = s.length / 19;
        for (int j = 0; j < Shark::spinePoints; ++j) {
            s.spine[std::size_t(2 * j)] = float(snoutX - std::cos(s.heading) * seg * j);
            s.spine[std::size_t(2 * j + 1)] = float(snoutY - std::sin(s.heading) * seg * j);
        }
        const double p = draw();
        const double q = draw();
        s.phase = 2 * pi * p;
        s.hunger = 0.25 + 0.5 * q;
        // Set before the sort, so the id follows the spec and not the final position: the present
        // scales leave the ids in the order 2, 4, 3, 1.
        s.id = i + 1;
        s.speed = 30;
        s.turnRate = 0;
        s.wander = 0;
        s.nextSearch = 0;
        s.prey = -1;
        seeded.push_back(s);
    }
    // Drawn in list order: the larger sharks cover the smaller ones.
    std::stable_sort(seeded.begin(), seeded.end(), [](const Shark &a, const Shark &b) { return a.length < b.length; });
    return seeded;
}

// Scores the living fish ahead of the snout, lowest score best. The crowd numbers come from the
// last rebuildHash, while positions are current, so within a step they lag slightly behind the
// fish.
int World::findPrey(const Shark &shark) const
{
    const double sx = shark.spineX(0);
    const double sy = shark.spineY(0);
    const double hx = std::cos(shark.heading);
    const double hy = std::sin(shark.heading);
    const double reach = 0.9 * shark.length + 160;

    int best = -1;
    double bestScore = 0;
    double preyScore = -1; // below 0: the current prey did not qualify
    for (std::size_t i = 0; i < fish.size(); ++i) {
        const Fish &f = fish[i];
        if (!f.alive)
            continue;
        const double dx = f.x - sx;
        const double dy = f.y - sy;
        const double d = length(dx, dy);
        if (d > reach || d < 0.001)
            continue;
        // Cosine of the angle between the heading and the fish; the limit of 0.2 lets through
        // about 78° to either side.
        const double c = (dx * hx + dy * hy) / d;
        if (c < 0.2)
            continue; // outside the forward cone
        const auto bucket = std::size_t(bucketOf(f.x, f.y));
        const double crowd = bucket < counts.size() ? counts[bucket] : 0;
        // Distance made worse by angle and crowding: 100 pixels away, straight ahead in an empty
        // bucket, scores 100; at c = 0.5 with 4 fish in the bucket it scores 100 · 1.4 · 1.28 =
        // 179.2.
        const double score = d * (1 + 0.8 * (1 - c)) * (1 + 0.07 * crowd);
        if (best < 0 || score < bestScore) {
            best = int(i);
            bestScore = score;
        }
        // With a best score of 100 the current prey is kept up to just under 130.
        if (int(i) == shark.prey)
            preyScore = score;
    }
    // A target is not dropped for a slightly better one.
    if (shark.prey >= 0 && preyScore >= 0 && preyScore < 1.3 * bestScore)
        return shark.prey;
    return best;
}

// Adds weighted pulls to a direction (Dx, Dy) of which only the angle is used, so the weights
// matter only relative to each other. Sharks move in place, one after another: a later one steers
// by the already moved spines of those before it.
void World::stepSharks()
{
    const double W = width;
    const double H = height;
    const double centreX = W / 2;
    const double centreY = H / 2;
    if (!(W > 0) || !(H > 0))
        return; // nothing to steer by in an empty extent
    const double aspect = W / std::min(W, H);

    for (std::size_t si = 0; si < sharks.size(); ++si) {
        Shark &s = sharks[si];
        const double snoutX = s.spineX(0);
        const double snoutY = s.spineY(0);

        // 1–3. Hunger, the current direction and a slowly drifting wander.
        s.hunger = std::min(1.0, s.hunger + 0.0005);
        double Dx = std::cos(s.heading);
        double Dy = std::sin(s.heading);
        const double r = draw();
        s.wander = clampValue(s.wander + (r - 0.5) * dt * 3.2, -1.1, 1.1);
        Dx += 0.45 * std::cos(s.heading + s.wander);
        Dy += 0.45 * std::sin(s.heading + s.wander);

        // 4. A new prey every 0.45 s.
        if (time >= s.nextSearch) {
            s.prey = findPrey(s);
            s.nextSearch = time + 0.45;
        }

        // 5–6. Chase a living prey when hungry, otherwise patrol the orbit.
        bool chasing = false;
        double closeness = 0;
        // Tested in every step because the index outlives the search: the fish may have been eaten
        // since, by this shark or another.
        if (s.prey >= 0 && std::size_t(s.prey) < fish.size() && fish[std::size_t(s.prey)].alive && s.hunger > 0.3) {
            const Fish &p = fish[std::size_t(s.prey)];
            const double toX = p.x + 0.35 * p.vx - snoutX;
            const double toY = p.y + 0.35 * p.vy - snoutY;
            double L = length(toX, toY);
            if (L == 0)
                L = 1;
            // 0 from 0.9 body lengths outwards, rising to 1 at the aim point. For a length of 300,
            // a distance of 135 gives 0.5. It raises both the turn limit and the goal speed below.
            closeness = clampValue(1 - L / (0.9 * s.length), 0, 1);
            const double pull = 2.6 * s.hunger + 1.4;
            Dx += toX / L * pull;
            Dy += toY / L * pull;
            chasing = true;
        } else {
            // Dividing by the aspect turns the wide elliptical orbit into a circle, so one radius
            // serves both axes.
            const double b = (snoutX - centreX) / aspect;
            const double e = snoutY - centreY;
            double C = length(b, e);
            if (C == 0)
                C = 1;
            const double R = s.orbitRadius * (1 + 0.15 * std::sin(0.05 * time + s.id));
            // Positive inside the orbit, pushing outwards, and negative outside, pulling in: R =
            // 200 and C = 150 give 0.25.
            const double k = clampValue((R - C) / R, -1, 1);
            Dx += (-e / C * s.orbitDir + b / C * k * 0.9) * 0.55;
            Dy += (b / C * s.orbitDir + e / C * k * 0.9) * 0.55;
        }

        // 7. Keep apart from the other sharks.
        for (std::size_t oi = 0; oi < sharks.size(); ++oi) {
            if (oi == si)
                continue;
            const Shark &o = sharks[oi];
            const double reach = (s.length + o.length) * 0.45;
            // Every fourth spine point of the other shark repels the snout, so its body is avoided
            // as well as its head.
            for (int j = 0; j <= 16; j += 4) {
                const double dx = snoutX - o.spineX(j);
                const double dy = snoutY - o.spineY(j);
                const double L = length(dx, dy);
                if (L < reach && L > 0.001) {
                    Dx += dx / L * 3 * (1 - L / reach);
                    Dy += dy / L * 3 * (1 - L / reach);
                }
            }
        }

        // 8. Keep the middle band clear (less so while chasing).
        {
            const double b = (snoutX - centreX) / (0.3 * W);
            const double e = (snoutY - centreY) / (0.16 * H);
            const double q = b * b + e * e;
            if (q < 1) {
                double E = std::sqrt(q);
                // At the exact centre b and e are both 0, so the push is 0 too; the replacement
                // only prevents 0 / 0.
                if (E == 0)
                    E = 0.001;
                const double weight = (1 - E) * (chasing ? 1 : 2.5);
                Dx += b / E * weight;
                Dy += e / E * weight;
            }
        }

        // 9. Walls: back towards the centre once the snout nears an edge.
        {
            // Signed distance past the nearest edge, negative inside. The pull starts 5 % of a
            // body length before the edge and is full 30 % beyond it: for 300 pixels, from 15
            // inside to 90 outside.
            const double out = std::max({-snoutX, snoutX - W, -snoutY, snoutY - H});
            if (out > -0.05 * s.length) {
                const double k = clampValue((out + 0.05 * s.length) / (0.35 * s.length), 0, 1) * 3.5;
                const double cx = centreX - snoutX;
                const double cy = centreY - snoutY;
                double L = length(cx, cy);
                if (L == 0)
                    L = 1;
                Dx += k * cx / L;
                Dy += k * cy / L;
            }
        }

        // 10. Turn at a limited rate.
        const double target = std::atan2(Dy, Dx);
        const double maxRate = chasing ? closeness + 1.7 : 0.8;
        // The second bound keeps the turning circle's radius at 0.22 body lengths or more. Length
        // 300 at speed 42 allows 42 / 66 = 0.64 rad/s, less than the patrol's 0.8.
        const double limit = std::min(maxRate, s.speed / (0.22 * s.length)) * dt;
        const double delta = clampValue(angleDiff(s.heading, target), -limit, limit);
        s.heading += delta;
        s.turnRate += (delta / dt - s.turnRate) * 0.05;

        // 11. Speed and swimming phase.
        const double cruise = 0.04 * s.length + 30;
        const double goal = chasing ? cruise * (1.5 * closeness + 1.45) : cruise;
        s.speed += (goal - s.speed) * speedEasing;
        s.phase += (s.speed / 24 + 2) * dt;

        // 12. Move the snout.
        s.spine[0] = float(s.spineX(0) + std::cos(s.heading) * s.speed * dt);
        s.spine[1] = float(s.spineY(0) + std::sin(s.heading) * s.speed * dt);

        // 13. The body follows like a chain: each segment keeps its length
        // and bends at most 0.16 rad against the one before.
        const double seg = s.length / 19;
        double a = s.heading + pi;
        // Each angle runs from the already moved point before to this point's old position, so the
        // snout must move first and the points must go from head to tail.
        for (int j = 1; j < Shark::spinePoints; ++j) {
            const double px = s.spineX(j - 1);
            const double py = s.spineY(j - 1);
            const double ang = std::atan2(s.spineY(j) - py, s.spineX(j) - px);
            a += clampValue(angleDiff(a, ang), -0.16, 0.16);
            s.spine[std::size_t(2 * j)] = float(px + std::cos(a) * seg);
            s.spine[std::size_t(2 * j + 1)] = float(py + std::sin(a) * seg);
        }

        // 14. Eat every living fish at the moved snout.
        if (s.hunger > 0.15) {
            // Hunger is tested once before the loop, so several fish within reach go in the same
            // step even if it falls below 0.15 on the way.
            const double reach = 0.05 * s.length + 8;
            const double headX = s.spineX(0);
            const double headY = s.spineY(0);
            for (Fish &f : fish) {
                if (!f.alive)
                    continue;
                const double dx = f.x - headX;
                const double dy = f.y - headY;
                if (dx * dx + dy * dy < reach * reach) {
                    // The fish stays in its slot and in its bucket list; the next rebuildHash
                    // leaves it out, and respawn reuses the slot.
                    f.alive = false;
                    f.respawnAt = time + 3 + 5 * draw();
                    s.hunger = std::max(0.0, s.hunger - 0.16);
                    events.push_back(Event{f.x, f.y});
                }
            }
        }
    }
}

} // namespace orvane::ocean
