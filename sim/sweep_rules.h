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

// The codes a particle may move into, one bit per code, from its open test.
template <class Open>
constexpr std::uint32_t openCodes(Open open) {
    std::uint32_t codes = 0;
    for (std::int32_t code = Air; code <= Sand; ++code) {
        codes |= open(static_cast<Material>(code)) ? 1u << code : 0u;
    }
    return codes;
}

// An open test as a set of codes, so that Sand's or Water's can be chosen without a branch.
struct OpenCodes {
    bool operator()(Material code) const { return ((codes >> code) & 1) != 0; }
    std::uint32_t codes;
};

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
// stayed: a sideways step is the only move that fills another cell of the row. The rule is
// chosen by a branch on the material, which suits rows of mostly one material.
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

// The same moves as moveParticle, with the open test chosen without a branch on the material:
// where Sand and Water lie mixed at random, that branch would be mispredicted half the time.
template <class LeftWins>
std::int32_t moveMixedParticle(std::int32_t x, std::int32_t y, Material code, LeftWins& leftWins) {
    constexpr std::uint32_t sandCodes = sweep_rules::openCodes(sweep_rules::openToSand);
    constexpr std::uint32_t waterCodes = sweep_rules::openCodes(sweep_rules::openToWater);
    const sweep_rules::OpenCodes open{code == Sand ? sandCodes : waterCodes};
    if (sweep_rules::fall(x, y, open, leftWins) || code == Sand) {
        return x;
    }
    return sweep_rules::spread(x, y, leftWins);
}
