#pragma once
// How one grain of Sand or one drop of Water moves. Every move is one swap, the moving
// cell first. Only visited cells (columns 2 to 477, rows 0 to 268) reach these rules, so
// every neighbour read stays inside the grid.

#include <cstdint>

#include "sim/world.h"

// The materials that move by themselves. The sweep skips whatever this says stays put, so a
// material that gains a rule below must be added here too.
constexpr bool isParticle(Material code) {
    return code == Sand || code == Water;
}

namespace sweep_rules {

// Lambdas rather than functions, so that each rule gets its own fall with the test inlined.
inline constexpr auto openToSand = [](Material code) { return code == Air || code == Water; };
inline constexpr auto openToWater = [](Material code) { return code == Air; };

// Straight down, else diagonally down; true when the particle moved.
template <class Open, class LeftWins>
bool fall(std::int32_t x, std::int32_t y, Open open, LeftWins& leftWins) {
    if (open(world[x][y + 1])) {
        swap(x, y, x, y + 1);
        return true;
    }
    const bool left = open(world[x - 1][y + 1]);
    const bool right = open(world[x + 1][y + 1]);
    if (!left && !right) {
        return false;
    }
    const bool goLeft = left && right ? leftWins() : left;
    swap(x, y, goLeft ? x - 1 : x + 1, y + 1);
    return true;
}

// Sideways along the row, preferring the side with Air two cells away; returns the column
// the drop stepped to, or x when it stayed.
template <class LeftWins>
std::int32_t spread(std::int32_t x, std::int32_t y, LeftWins& leftWins) {
    const bool left = world[x - 1][y] == Air;
    const bool right = world[x + 1][y] == Air;
    if (!left && !right) {
        return x;
    }
    bool goLeft = left;
    if (left && right) {
        const bool secondLeft = world[x - 2][y] == Air;
        const bool secondRight = world[x + 2][y] == Air;
        goLeft = secondLeft == secondRight ? leftWins() : secondLeft;
    }
    const std::int32_t to = goLeft ? x - 1 : x + 1;
    swap(x, y, to, y);
    return to;
}

}  // namespace sweep_rules

// Moves the particle that cell (x, y) holds, Sand or Water as `code` says, by its rule.
// Returns the column of row y that the particle stepped to sideways, or x when it fell or
// stayed: a sideways step is the only move that fills another cell of the row.
template <class LeftWins>
std::int32_t moveParticle(std::int32_t x, std::int32_t y, Material code, LeftWins& leftWins) {
    if (code == Sand) {
        sweep_rules::fall(x, y, sweep_rules::openToSand, leftWins);
        return x;
    }
    if (sweep_rules::fall(x, y, sweep_rules::openToWater, leftWins)) {
        return x;
    }
    return sweep_rules::spread(x, y, leftWins);
}
