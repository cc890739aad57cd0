// Every level's row draws against the plain ones, std::uniform_int_distribution over
// std::mt19937, above all where outputs are thrown away.

#include "sim/column_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "rejecting_rows.h"
#include "simd_levels.h"

namespace {

// std::mt19937 counting the words it gives.
struct CountingMt19937 {
    using result_type = std::mt19937::result_type;
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }
    result_type operator()() {
        ++taken;
        return generator();
    }
    std::mt19937 generator;
    long taken = 0;
};

// The plain shuffle of one row, word for word as the reference sweep makes it.
ColumnOrder plainShuffle(CountingMt19937& generator) {
    ColumnOrder order;
    std::iota(order.begin(), order.end(), firstSweptColumn);
    for (int i = 0; i < drawsPerRow; ++i) {
        std::uniform_int_distribution<int> draw(0, drawsPerRow - i);
        std::swap(order[i], order[i + draw(generator)]);
    }
    return order;
}

CountingMt19937 standardAt(long word) {
    CountingMt19937 standard;
    standard.generator.discard(word);
    return standard;
}

ColumnGenerator oursAt(long word) {
    ColumnGenerator ours;
    for (long i = 0; i < word; ++i) {
        ours();
    }
    return ours;
}

TEST(RowsWithRejections, ThrowAnOutputAway) {
    for (const long start : rowsWithRejections) {
        CountingMt19937 standard = standardAt(start);
        plainShuffle(standard);
        EXPECT_GT(standard.taken, drawsPerRow) << "the row from word " << start;
    }
}

class ColumnOrderAt : public testing::TestWithParam<SimdLevel> {};

// Rows in a run from each start, so that the rows after a rejection start one word later.
TEST_P(ColumnOrderAt, MatchesThePlainShuffleRowAfterRowRejectionsIncluded) {
    SKIP_UNLESS_CPU_HAS(GetParam());
    const UsingSimdLevel level(GetParam());
    constexpr int rowsFromEachStart = 250;
    std::vector<long> starts(rowsWithRejections.begin(), rowsWithRejections.end());
    starts.push_back(0);
    for (const long start : starts) {
        CountingMt19937 standard = standardAt(start);
        ColumnGenerator ours = oursAt(start);
        for (int row = 0; row < rowsFromEachStart; ++row) {
            const ColumnOrder expected = plainShuffle(standard);
            ColumnOrder order;
            shuffleColumns(order, ours);
            ASSERT_EQ(order, expected) << "row " << row << " from word " << start;
        }
        EXPECT_EQ(ours(), standard()) << "the generators drifted apart from word " << start;
    }
}

// Rows without particles only skip their draws; that must leave the generator where the
// shuffle would.
TEST_P(ColumnOrderAt, SkipsRowsExactlyAsTheShuffleWouldRejectionsIncluded) {
    SKIP_UNLESS_CPU_HAS(GetParam());
    const UsingSimdLevel level(GetParam());
    for (const long start : rowsWithRejections) {
        CountingMt19937 standard = standardAt(start);
        ColumnGenerator ours = oursAt(start);
        for (int row = 0; row < 20; ++row) {
            plainShuffle(standard);
            if (row % 2 == 0) {
                skipColumnOrder(ours);
            } else {
                ColumnOrder order;
                shuffleColumns(order, ours);
            }
            ASSERT_EQ(ours(), standard()) << "after row " << row << " from word " << start;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ColumnOrderAt, testing::ValuesIn(allSimdLevels),
                         simdLevelTestName);

}  // namespace
