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

// How a particle moved: down (straight or diagonally), sideways within its row, or not.
enum class Move { none, down, left, right };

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
    constexpr bool operator()(Material code) const { return ((codes >> code) & 1) != 0; }
    std::uint32_t codes;
};

// The open test of Sand, or else of Water.
constexpr OpenCodes openCodesFor(Material particle) {
    constexpr std::uint32_t sandCodes = openCodes(openToSand);
    constexpr std::uint32_t waterCodes = openCodes(openToWater);
    return {particle == Sand ? sandCodes : waterCodes};
}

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

constexpr bool spreadsInto(Material code) {
    return code == Air;
}

// Sideways along the row, preferring the side with Air two cells away.
template <class LeftWins>
Move spread(std::int32_t x, std::int32_t y, LeftWins& leftWins) {
    const bool left = spreadsInto(world[x - 1][y]);
    const bool right = spreadsInto(world[x + 1][y]);
    if (!left && !right) {
        return Move::none;
    }
    bool goLeft = left;
    if (left && right) {
        const bool secondLeft = spreadsInto(world[x - 2][y]);
        const bool secondRight = spreadsInto(world[x + 2][y]);
        goLeft = secondLeft == secondRight ? leftWins() : secondLeft;
    }
    swap(x, y, goLeft ? x - 1 : x + 1, y);
    return goLeft ? Move::left : Move::right;
}

// Only Water spreads.
constexpr bool spreads(Material particle) {
    return particle == Water;
}

}  // namespace sweep_rules

// Moves the particle that cell (x, y) holds, Sand or Water as `code` says, by its rule. The
// rule is chosen by a branch on the material, which suits rows of mostly one material.
template <class LeftWins>
Move moveParticle(std::int32_t x, std::int32_t y, Material code, LeftWins& leftWins) {
    if (code == Sand) {
        return sweep_rules::fall(x, y, sweep_rules::openToSand, leftWins) ? Move::down : Move::none;
    }
    if (sweep_rules::fall(x, y, sweep_rules::openToWater, leftWins)) {
        return Move::down;
    }
    return sweep_rules::spread(x, y, leftWins);
}

// The same moves as moveParticle, with the open test chosen without a branch on the material:
// where Sand and Water lie mixed at random, that branch would be mispredicted half the time.
template <class LeftWins>
Move moveMixedParticle(std::int32_t x, std::int32_t y, Material code, LeftWins& leftWins) {
    if (sweep_rules::fall(x, y, sweep_rules::openCodesFor(code), leftWins)) {
        return Move::down;
    }
    return sweep_rules::spreads(code) ? sweep_rules::spread(x, y, leftWins) : Move::none;
}

// False when the particle `code` at (x, y) is boxed in: every cell it could fall into is
// closed to it, and a drop has no free side either. Its rule would then leave it in place and
// ask for no tie-break.
inline bool mayMove(std::int32_t x, std::int32_t y, Material code) {
    const sweep_rules::OpenCodes open = sweep_rules::openCodesFor(code);
    const bool mayFall =
        open(world[x][y + 1]) || open(world[x - 1][y + 1]) || open(world[x + 1][y + 1]);
    const bool maySpread =
        sweep_rules::spreads(code) &&
        (sweep_rules::spreadsInto(world[x - 1][y]) || sweep_rules::spreadsInto(world[x + 1][y]));
    return mayFall || maySpread;
}
