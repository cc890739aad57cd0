#pragma once
// How one grain of Sand or one drop of Water moves. Every move is one swap, the moving
// cell first. Only the swept cells (sim/swept_cells.h) reach these rules, two columns and one
// row inside the grid's edges, so every neighbour read stays inside the grid.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "sim/world.h"

// A set of material codes, one bit per code.
constexpr std::uint32_t codeSet(std::initializer_list<Material> codes) {
    std::uint32_t set = 0;
    for (const Material code : codes) {
        set |= 1u << code;
    }
    return set;
}
static_assert(materialCount <= 32, "a set of codes has one bit per code in 32 bits");

// What a material that moves by itself does: the cells it may fall or slide into, and
// whether it also spreads sideways along its row, into the same kind of cells.
struct ParticleRule {
    Material material;
    std::uint32_t movesInto;
    bool spreads;
};

// The materials that move by themselves; Air and Stone stay put. A new moving material is one
// more row here, plus its code (sim/world.h) and its colour (render/compose.h).
inline constexpr ParticleRule particleRules[] = {
    {Sand, codeSet({Air, Water}), false},
    {Water, codeSet({Air}), true},
};

// The rules as sets by code, for lookups without a branch on the material.
struct RulesByCode {
    std::uint32_t movesInto[materialCount]{};  // empty for the materials that stay put
    std::uint32_t particles = 0;               // the codes that move by themselves
    std::uint32_t spreading = 0;               // the codes that also spread
};

inline constexpr RulesByCode rulesByCode = [] {
    RulesByCode byCode;
    for (const ParticleRule& rule : particleRules) {
        byCode.movesInto[rule.material] = rule.movesInto;
        byCode.particles |= 1u << rule.material;
        byCode.spreading |= rule.spreads ? 1u << rule.material : 0u;
    }
    return byCode;
}();

constexpr bool inCodeSet(std::uint32_t set, Material code) {
    return ((set >> code) & 1) != 0;
}

// The materials that move by themselves; the sweep skips every other cell.
constexpr bool isParticle(Material code) {
    return inCodeSet(rulesByCode.particles, code);
}

// How a particle moved: down (straight or diagonally), sideways within its row, or not.
enum class Move { none, down, left, right };

namespace sweep_rules {

// Whether a cell is open to a particle: the set of codes the particle may move into.
struct OpenCodes {
    constexpr bool operator()(Material code) const { return inCodeSet(codes, code); }
    std::uint32_t codes;
};

// The open test of a particle's material, chosen without a branch.
constexpr OpenCodes openCodesFor(Material particle) {
    return {rulesByCode.movesInto[particle]};
}

constexpr bool spreads(Material particle) {
    return inCodeSet(rulesByCode.spreading, particle);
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

// Sideways along the row, preferring the side with an open cell two cells away.
template <class Open, class LeftWins>
Move spread(std::int32_t x, std::int32_t y, Open open, LeftWins& leftWins) {
    const bool left = open(world[x - 1][y]);
    const bool right = open(world[x + 1][y]);
    if (!left && !right) {
        return Move::none;
    }
    bool goLeft = left;
    if (left && right) {
        const bool secondLeft = open(world[x - 2][y]);
        const bool secondRight = open(world[x + 2][y]);
        goLeft = secondLeft == secondRight ? leftWins() : secondLeft;
    }
    swap(x, y, goLeft ? x - 1 : x + 1, y);
    return goLeft ? Move::left : Move::right;
}

// One rule applied with its open test known at compile time, so that the test inlines.
template <ParticleRule rule, class LeftWins>
Move moveBy(std::int32_t x, std::int32_t y, LeftWins& leftWins) {
    constexpr OpenCodes open{rule.movesInto};
    if (fall(x, y, open, leftWins)) {
        return Move::down;
    }
    if constexpr (rule.spreads) {
        return spread(x, y, open, leftWins);
    }
    return Move::none;
}

template <class LeftWins, std::size_t... rule>
Move moveByRuleOf(std::int32_t x, std::int32_t y, Material code, LeftWins& leftWins,
                  std::index_sequence<rule...>) {
    Move move = Move::none;
    // Only the assignments count; the fold's own value stops at the first rule that matches.
    static_cast<void>(((code == particleRules[rule].material &&
                        (move = moveBy<particleRules[rule]>(x, y, leftWins), true)) ||
                       ...));
    return move;
}

}  // namespace sweep_rules

// Moves the particle that cell (x, y) holds, of material `code`, by its rule. The rule is
// chosen by a branch on the material, which suits rows of mostly one material.
template <class LeftWins>
Move moveParticle(std::int32_t x, std::int32_t y, Material code, LeftWins& leftWins) {
    return sweep_rules::moveByRuleOf(x, y, code, leftWins,
                                     std::make_index_sequence<std::size(particleRules)>());
}

// The same moves as moveParticle, with the open test looked up without a branch on the
// material: where materials lie mixed at random, that branch would be mispredicted often.
template <class LeftWins>
Move moveMixedParticle(std::int32_t x, std::int32_t y, Material code, LeftWins& leftWins) {
    const sweep_rules::OpenCodes open = sweep_rules::openCodesFor(code);
    if (sweep_rules::fall(x, y, open, leftWins)) {
        return Move::down;
    }
    return sweep_rules::spreads(code) ? sweep_rules::spread(x, y, open, leftWins) : Move::none;
}

// False when the particle `code` at (x, y) is boxed in: every cell it could fall into is
// closed to it, and a spreading one has no open side either. Its rule would then leave it in
// place and ask for no tie-break.
inline bool mayMove(std::int32_t x, std::int32_t y, Material code) {
    const sweep_rules::OpenCodes open = sweep_rules::openCodesFor(code);
    const bool mayFall =
        open(world[x][y + 1]) || open(world[x - 1][y + 1]) || open(world[x + 1][y + 1]);
    const bool maySpread =
        sweep_rules::spreads(code) && (open(world[x - 1][y]) || open(world[x + 1][y]));
    return mayFall || maySpread;
}
