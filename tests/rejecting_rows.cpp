#include "rejecting_rows.h"

#include <cstdint>
#include <random>

#include "reference/reference.h"
#include "sim/column_order.h"

namespace {

constexpr int rowsWanted = 10;

// Whether the row's plain shuffle from the word takes more words than it has draws.
bool rejectsFrom(long start) {
    CountingMt19937 standard;
    standard.generator.discard(start);
    referenceColumnOrder(standard);
    return standard.taken > drawsPerRow;
}

// A word w throws itself away at draw i over the range r = 476 - i when the low word of
// w x r falls below 2^32 mod r; a row starting i words earlier may then reject.
struct DrawLimits {
    std::uint32_t ranges[drawsPerRow];
    std::uint32_t thresholds[drawsPerRow];
};

DrawLimits drawLimits() {
    DrawLimits limits{};
    for (int i = 0; i < drawsPerRow; ++i) {
        limits.ranges[i] = sweptColumnCount - i;
        limits.thresholds[i] = (0u - limits.ranges[i]) % limits.ranges[i];
    }
    return limits;
}

// Whether the word falls below the threshold at some draw. Without a branch, so that the
// compiler vectorises it: nearly every word of the stream is turned away here.
bool mayBeThrownAway(std::uint32_t w, const DrawLimits& limits) {
    bool below = false;
    for (int i = 0; i < drawsPerRow; ++i) {
        below |= w * limits.ranges[i] < limits.thresholds[i];
    }
    return below;
}

// The first `wanted` words from `from` on at which a row starting there throws an output away.
std::vector<long> findRowsWithRejections(int wanted, long from) {
    const DrawLimits limits = drawLimits();
    std::vector<long> rows;
    std::mt19937 stream;
    for (long word = 0; static_cast<int>(rows.size()) < wanted; ++word) {
        const std::uint32_t w = static_cast<std::uint32_t>(stream());
        if (!mayBeThrownAway(w, limits)) {
            continue;
        }
        for (int i = 0; i < drawsPerRow && i <= word; ++i) {
            const bool below = w * limits.ranges[i] < limits.thresholds[i];
            const long start = word - i;
            if (below && start >= from && (rows.empty() || rows.back() < start) &&
                rejectsFrom(start)) {
                rows.push_back(start);
                break;
            }
        }
    }
    return rows;
}

}  // namespace

const std::vector<long>& rowsWithRejections() {
    static const std::vector<long> rows = findRowsWithRejections(rowsWanted, 0);
    return rows;
}

long rowWithRejectionFrom(long word) {
    return findRowsWithRejections(1, word).front();
}
