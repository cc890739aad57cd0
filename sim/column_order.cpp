#include "sim/column_order.h"

#include <numeric>
#include <utility>

namespace {

// Draw i is over the sweptColumnCount - i values 0 to drawsPerRow - i. The padding draws, over
// one value, always give 0 and are never thrown away.
alignas(64) constexpr std::array<std::uint32_t, paddedDrawsPerRow> drawRanges = [] {
    std::array<std::uint32_t, paddedDrawsPerRow> ranges{};
    for (int i = 0; i < paddedDrawsPerRow; ++i) {
        ranges[i] = i < drawsPerRow ? sweptColumnCount - i : 1;
    }
    return ranges;
}();

// Outputs whose low product word falls below 2^32 mod range would bias the draw and are
// thrown away.
alignas(64) constexpr std::array<std::uint32_t, paddedDrawsPerRow> rejectionThresholds = [] {
    std::array<std::uint32_t, paddedDrawsPerRow> thresholds{};
    for (int i = 0; i < paddedDrawsPerRow; ++i) {
        thresholds[i] = (0u - drawRanges[i]) % drawRanges[i];
    }
    return thresholds;
}();

// Lemire's multiply-shift: the high word of output x range, unbiased by rejection.
std::uint32_t drawBelow(int draw, ColumnGenerator& generator) {
    const std::uint32_t range = drawRanges[draw];
    std::uint64_t product = std::uint64_t{generator()} * range;
    while (static_cast<std::uint32_t>(product) < rejectionThresholds[draw]) {
        product = std::uint64_t{generator()} * range;
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// The vector loop takes the row's next drawsPerRow outputs as if none were thrown away, which
// is almost always so (about one row in 79,000 has a rejection), and says whether that holds.
// Where it does not, the row is made again one output at a time. Without `offsets`, it only
// checks.
bool drawRowAtOnce(ColumnGenerator& generator, std::uint32_t* offsets) {
    if (!drawWithoutRejection(upcomingWords(generator, drawsPerRow), drawRanges.data(),
                              rejectionThresholds.data(), paddedDrawsPerRow, offsets)) {
        return false;
    }
    takeWords(generator, drawsPerRow);
    return true;
}

// A row's draws into `offsets`, at once where none is thrown away and otherwise one output at
// a time; without `offsets`, the generator only advances as the draws would.
void drawRow(ColumnGenerator& generator, std::uint32_t* offsets) {
    if (drawRowAtOnce(generator, offsets)) {
        return;
    }
    for (int i = 0; i < drawsPerRow; ++i) {
        const std::uint32_t offset = drawBelow(i, generator);
        if (offsets != nullptr) {
            offsets[i] = offset;
        }
    }
}

}  // namespace

void drawSwapOffsets(ColumnGenerator& generator, SwapOffsets& offsets) {
    drawRow(generator, offsets.data());
}

void skipColumnOrder(ColumnGenerator& generator) {
    drawRow(generator, nullptr);
}

void orderBySwaps(const SwapOffsets& offsets, ColumnOrder& order) {
    std::iota(order.begin(), order.end(), firstSweptColumn);
    for (int i = 0; i < drawsPerRow; ++i) {
        std::swap(order[i], order[i + offsets[i]]);
    }
}

void shuffleColumns(ColumnOrder& order, ColumnGenerator& generator) {
    SwapOffsets offsets;
    drawSwapOffsets(generator, offsets);
    orderBySwaps(offsets, order);
}
