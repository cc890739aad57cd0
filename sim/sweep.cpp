#include "sim/sweep.h"

#include <cstdlib>
#include <numeric>

ColumnGenerator columnGenerator;

namespace {

constexpr int drawsPerRow = sweptColumnCount - 1;

// For the draw at position i, over the 476 - i values 0 to 475 - i: outputs whose low
// product word falls below 2^32 mod (476 - i) would bias the result and are thrown away.
constexpr std::array<std::uint32_t, drawsPerRow> rejectionThresholds = [] {
    std::array<std::uint32_t, drawsPerRow> thresholds{};
    for (int i = 0; i < drawsPerRow; ++i) {
        const std::uint32_t range = sweptColumnCount - i;
        thresholds[i] = (0u - range) % range;
    }
    return thresholds;
}();

// Lemire's multiply-shift: the high word of output x range, unbiased by rejection.
std::uint32_t drawBelow(std::uint32_t range, std::uint32_t threshold, ColumnGenerator& generator) {
    std::uint64_t product = std::uint64_t{generator()} * range;
    while (static_cast<std::uint32_t>(product) < threshold) {
        product = std::uint64_t{generator()} * range;
    }
    return static_cast<std::uint32_t>(product >> 32);
}

bool tieBreakFromRand() {
    return (std::rand() & 1) != 0;
}

// Moves only ever go down or sideways, and the rows run from the bottom up, so a row still
// holds at its turn what it held when the sweep began. A row without Sand or Water then
// changes nothing, and its column order need not be built; its draws are still made.
std::array<bool, worldHeight> rowsWithParticles() {
    std::array<bool, worldHeight> found{};
    for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
        const WorldColumn& column = world[x];
        for (std::int32_t y = 0; y < worldHeight; ++y) {
            found[y] |= isParticle(column[y]);
        }
    }
    return found;
}

// Advances the generator exactly as a row shuffle would.
void skipColumnOrder(ColumnGenerator& generator) {
    for (int i = 0; i < drawsPerRow; ++i) {
        drawBelow(sweptColumnCount - i, rejectionThresholds[i], generator);
    }
}

}  // namespace

void shuffleColumns(ColumnOrder& order, ColumnGenerator& generator) {
    std::iota(order.begin(), order.end(), firstSweptColumn);
    for (int i = 0; i < drawsPerRow; ++i) {
        const std::uint32_t k = drawBelow(sweptColumnCount - i, rejectionThresholds[i], generator);
        if (k != 0) {
            std::swap(order[i], order[i + k]);
        }
    }
}

void sweepWorld() {
    const std::array<bool, worldHeight> busyRows = rowsWithParticles();
    ColumnOrder order;
    for (std::int32_t y = lastSweptRow; y >= 0; --y) {
        if (busyRows[y]) {
            shuffleColumns(order, columnGenerator);
            sweepRow(order, y, tieBreakFromRand);
        } else {
            skipColumnOrder(columnGenerator);
        }
    }
}
