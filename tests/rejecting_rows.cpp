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
std::vector<long> findRowsWithRejections() {
    std::vector<std::uint32_t> thresholds(drawsPerRow);
    for (int i = 0; i < drawsPerRow; ++i) {
        const std::uint32_t range = sweptColumnCount - i;
        thresholds[i] = (0u - range) % range;
    }
    std::vector<long> rows;
    std::mt19937 stream;
    for (long word = 0; static_cast<int>(rows.size()) < rowsWanted; ++word) {
        const std::uint32_t w = static_cast<std::uint32_t>(stream());
        for (int i = 0; i < drawsPerRow && i <= word; ++i) {
            const std::uint32_t low = w * static_cast<std::uint32_t>(sweptColumnCount - i);
            if (low < thresholds[i] && (rows.empty() || rows.back() < word - i) &&
                rejectsFrom(word - i)) {
                rows.push_back(word - i);
                break;
            }
        }
    }
    return rows;
}

}  // namespace

const std::vector<long>& rowsWithRejections() {
    static const std::vector<long> rows = findRowsWithRejections();
    return rows;
}
