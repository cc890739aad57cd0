#pragma once
// The particle sweep: once per frame, rows from the bottom up, each row in a random column
// order, Sand and Water move by at most one row down.

#include <array>
#include <cstdint>
#include <random>

#include "sim/sweep_rules.h"
#include "sim/world.h"

constexpr std::int32_t firstSweptColumn = 2;
constexpr std::int32_t lastSweptColumn = worldWidth - 3;
constexpr std::int32_t sweptColumnCount = lastSweptColumn - firstSweptColumn + 1;
constexpr std::int32_t lastSweptRow = worldHeight - 2;

using ColumnOrder = std::array<std::int32_t, sweptColumnCount>;

// The MT19937 stream in 32-bit words: the same outputs as std::mt19937, whose words are
// 64 bits wide in libstdc++, at a fraction of the cost. Default state: seed 5489.
using ColumnGenerator =
    std::mersenne_twister_engine<std::uint32_t, 32, 624, 397, 31, 0x9908b0dfU, 11, 0xffffffffU, 7,
                                 0x9d2c5680U, 15, 0xefc60000U, 18, 1812433253U>;

// The generator behind every row's column order; nothing else draws from it.
extern ColumnGenerator columnGenerator;

// Fills `order` with columns 2 to 477 in ascending order, then shuffles it forward: position
// i is exchanged with i + k for k drawn exactly uniformly from 0 to 475 - i.
void shuffleColumns(ColumnOrder& order, ColumnGenerator& generator);

// One sweep of the whole world: shuffled columns and rand for the tie-breaks.
void sweepWorld();

// Sweeps one row in the given column order. `leftWins()` settles each tie between a
// left-hand and a right-hand move; sweepWorld answers it with bit 0 of one rand value.
template <class LeftWins>
void sweepRow(const ColumnOrder& order, std::int32_t y, LeftWins&& leftWins) {
    for (const std::int32_t x : order) {
        const Material code = world[x][y];
        if (isParticle(code)) {
            moveParticle(x, y, code, leftWins);
        }
    }
}
