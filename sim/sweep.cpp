#include "sim/sweep.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <numeric>

#include "sim/particle_rows.h"

namespace {

bool tieBreakFromRand() {
    return (std::rand() & 1) != 0;
}

// A cell at its turn: a particle there moves by its rule.
void visit(std::int32_t x, std::int32_t y) {
    const Material code = world[x][y];
    if (isParticle(code)) {
        moveParticle(x, y, code, tieBreakFromRand);
    }
}

// Shuffle step i leaves order[i] final, so each cell is visited right after its step: one
// pass over the row instead of two.
void shuffleAndSweepRow(const SwapOffsets& offsets, std::int32_t y) {
    ColumnOrder order;
    std::iota(order.begin(), order.end(), firstSweptColumn);
    for (int i = 0; i < drawsPerRow; ++i) {
        std::swap(order[i], order[i + offsets[i]]);
        visit(order[i], y);
    }
    visit(order[drawsPerRow], y);
}

// The turns in a row still to visit, one bit per position of the column order.
using PendingTurns = std::array<std::uint64_t, (sweptColumnCount + 63) / 64>;

// The turn of each column in the row's order; no turn, -1, for the columns never swept.
using TurnOfColumn = std::array<std::int32_t, worldWidth>;

void markPending(PendingTurns& pending, int turn) {
    pending[turn / 64] |= std::uint64_t{1} << (turn % 64);
}

// Notes each column's turn, and which turns find a particle. Each word of bits is gathered in
// a register: or-ing into memory cell by cell would chain every cell to the one before.
void findParticleTurns(const ColumnOrder& order, std::int32_t y, TurnOfColumn& turnOf,
                       PendingTurns& pending) {
    for (std::int32_t x = 0; x < firstSweptColumn; ++x) {
        turnOf[x] = -1;
        turnOf[worldWidth - 1 - x] = -1;
    }
    for (std::size_t word = 0; word < pending.size(); ++word) {
        const int first = static_cast<int>(word * 64);
        const int end = std::min(first + 64, sweptColumnCount);
        std::uint64_t bits = 0;
        for (int turn = first; turn < end; ++turn) {
            const std::int32_t x = order[turn];
            turnOf[x] = turn;
            bits |= std::uint64_t{isParticle(world[x][y])} << (turn - first);
        }
        pending[word] = bits;
    }
}

// Visits only the cells holding a particle at their turn, lowest turn first, which is the
// plain visit order without its tests of empty cells: a pending cell always holds one. Until its
// turn a cell changes only by a drop stepping into it sideways from a cell visited before, so the
// cells holding a particle when the row starts are pending, and a sideways step to a later turn
// adds one.
void sweepParticlesOfRow(const SwapOffsets& offsets, std::int32_t y) {
    ColumnOrder order;
    std::iota(order.begin(), order.end(), firstSweptColumn);
    for (int i = 0; i < drawsPerRow; ++i) {
        std::swap(order[i], order[i + offsets[i]]);
    }
    TurnOfColumn turnOf;
    PendingTurns pending;
    findParticleTurns(order, y, turnOf, pending);
    for (std::size_t word = 0; word < pending.size(); ++word) {
        while (pending[word] != 0) {
            const int turn = static_cast<int>(word * 64) + std::countr_zero(pending[word]);
            pending[word] &= pending[word] - 1;
            const std::int32_t x = order[turn];
            const std::int32_t steppedTo = moveMixedParticle(x, y, world[x][y], tieBreakFromRand);
            if (steppedTo != x && turnOf[steppedTo] > turn) {
                markPending(pending, turnOf[steppedTo]);
            }
        }
    }
}

// Rows nearly all particles or nearly none make the plain visit's test of each cell easy to
// predict; in between, finding the particles first pays.
bool visitsEveryCell(std::int32_t particles) {
    constexpr std::int32_t fewParticles = 40;
    return particles < fewParticles || particles > sweptColumnCount - fewParticles;
}

}  // namespace

// Moves only ever go down or sideways, and the rows run from the bottom up, so a row still
// holds at its turn what it held when the sweep began. A row without Sand or Water then
// changes nothing, and its column order need not be built; its draws are still made.
void sweepWorld() {
    RowCounts particles;
    countParticlesByRow(particles);
    SwapOffsets offsets;
    for (std::int32_t y = lastSweptRow; y >= 0; --y) {
        if (particles[y] == 0) {
            skipColumnOrder(columnGenerator);
            continue;
        }
        drawSwapOffsets(columnGenerator, offsets);
        if (visitsEveryCell(particles[y])) {
            shuffleAndSweepRow(offsets, y);
        } else {
            sweepParticlesOfRow(offsets, y);
        }
    }
}
