#pragma once

namespace orvane {

// How many mascots are playing their action right now, across the process.
// At most `limit` take a slot on their own; a poke takes one regardless.
struct SpriteBudget {
    static constexpr int limit = 10;
    static int active;
};

} // namespace orvane
