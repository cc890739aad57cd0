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

// A cell at its turn: a particle there moves by its rule. True when it moved.
bool visit(std::int32_t x, std::int32_t y) {
    const Material code = world[x][y];
    return isParticle(code) && moveParticle(x, y, code, tieBreakFromRand) != Move::none;
}

// Shuffle step i leaves order[i] final, so each cell is visited right after its step: one
// pass over the row instead of two. True when anything moved.
bool shuffleAndSweepRow(const SwapOffsets& offsets, std::int32_t y) {
    ColumnOrder order;
    std::iota(order.begin(), order.end(), firstSweptColumn);
    bool moved = false;
    for (int i = 0; i < drawsPerRow; ++i) {
        std::swap(order[i], order[i + offsets[i]]);
        moved |= visit(order[i], y);
    }
    moved |= visit(order[drawsPerRow], y);
    return moved;
}

// The turns in a row still to visit, one bit per position of the column order.
using PendingTurns = std::array<std::uint64_t, (sweptColumnCount + 63) / 64>;

// The turn of each column in the row's order; no turn, -1, for the columns never swept.
using TurnOfColumn = std::array<std::int32_t, worldWidth>;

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

// The column a drop stepped to, for a sideways move.
std::int32_t steppedTo(std::int32_t x, Move move) {
    return move == Move::left ? x - 1 : x + 1;
}

// Visits only the cells holding a particle at their turn, lowest turn first, which is the
// plain visit order without its tests of empty cells: a pending cell always holds one. Until
// its turn a cell changes only by a drop stepping into it sideways from a cell visited
// before, so the cells holding a particle when the row starts are pending, and a sideways
// step to a later turn adds one. True when anything moved.
bool sweepParticlesOfRow(const SwapOffsets& offsets, std::int32_t y) {
    ColumnOrder order;
    orderBySwaps(offsets, order);
    TurnOfColumn turnOf;
    PendingTurns pending;
    findParticleTurns(order, y, turnOf, pending);
    bool moved = false;
    for (std::size_t word = 0; word < pending.size(); ++word) {
        while (pending[word] != 0) {
            const int turn = static_cast<int>(word * 64) + std::countr_zero(pending[word]);
            pending[word] &= pending[word] - 1;
            const std::int32_t x = order[turn];
            const Move move = moveMixedParticle(x, y, world[x][y], tieBreakFromRand);
            moved |= move != Move::none;
            if (move == Move::left || move == Move::right) {
                const int itsTurn = turnOf[steppedTo(x, move)];
                if (itsTurn > turn) {
                    pending[itsTurn / 64] |= std::uint64_t{1} << (itsTurn % 64);
                }
            }
        }
    }
    return moved;
}

constexpr std::int32_t fewParticles = 40;

// Rows nearly all particles or nearly none make the plain visit's test of each cell easy to
// predict; in between, finding the particles first pays.
bool visitsEveryCell(std::int32_t particles) {
    return particles < fewParticles || particles > sweptColumnCount - fewParticles;
}

// The rows nearly full of particles, from the first to the last: those are worth counting
// the particles that may move in, since in a settled world most are boxed in.
struct RowSpan {
    std::int32_t first = worldHeight, last = -1;
};

RowSpan crowdedRows(const RowCounts& particles) {
    RowSpan span;
    for (std::int32_t y = 0; y <= lastSweptRow; ++y) {
        if (particles[y] > sweptColumnCount - fewParticles) {
            span.first = std::min(span.first, y);
            span.last = y;
        }
    }
    return span;
}

// A row changes nothing at its turn when it holds no particle, or when all its particles were
// boxed in as the sweep began and nothing has moved in the row below since.
bool rowStaysAsItIs(std::int32_t particles, std::int32_t movable, bool rowBelowMoved) {
    return particles == 0 || (movable == 0 && !rowBelowMoved);
}

}  // namespace

// Moves only ever go down or sideways, and the rows run from the bottom up, so a row still
// holds at its turn what it held when the sweep began; the row below it has changed only if
// something moved at that row's own turn. A row changes nothing at its turn, then, when it
// holds no particle, or when all its particles were boxed in as the sweep began and nothing
// moved in the row below: a visit that moves nothing frees nothing. Its column order need
// not be built; its draws are still made.
void sweepWorld() {
    RowCounts particles;
    countParticlesByRow(particles);
    RowCounts movable = particles;  // all may move, but where counted
    const RowSpan crowded = crowdedRows(particles);
    countMovableByRow(crowded.first, crowded.last, movable);

    SwapOffsets offsets;
    bool rowBelowMoved = false;  // the bottom row is never swept
    for (std::int32_t y = lastSweptRow; y >= 0; --y) {
        if (rowStaysAsItIs(particles[y], movable[y], rowBelowMoved)) {
            skipColumnOrder(columnGenerator);
            rowBelowMoved = false;
            continue;
        }
        drawSwapOffsets(columnGenerator, offsets);
        rowBelowMoved = visitsEveryCell(particles[y]) ? shuffleAndSweepRow(offsets, y)
                                                      : sweepParticlesOfRow(offsets, y);
    }
}
