// Every level's row draws against the plain ones, std::uniform_int_distribution over
// std::mt19937, above all where outputs are thrown away.

#include "sim/column_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "every_target.h"
#include "reference/reference.h"
#include "rejecting_rows.h"

namespace {

// The plain shuffle of one row, word for word as the reference sweep makes it.
ColumnOrder plainShuffle(CountingMt19937& generator) {
    const std::vector<int> columns = referenceColumnOrder(generator);
    ColumnOrder order;
    std::copy(columns.begin(), columns.end(), order.begin());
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
    for (const long start : rowsWithRejections()) {
        CountingMt19937 standard = standardAt(start);
        plainShuffle(standard);
        EXPECT_GT(standard.taken, drawsPerRow) << "the row from word " << start;
    }
}

class ColumnOrderAt : public AtEveryTarget {};

// Rows in a run from each start, so that the rows after a rejection start one word later.
TEST_P(ColumnOrderAt, MatchesThePlainShuffleRowAfterRowRejectionsIncluded) {
    constexpr int rowsFromEachStart = 250;
    std::vector<long> starts = rowsWithRejections();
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
    for (const long start : rowsWithRejections()) {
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

INSTANTIATE_AT_EVERY_TARGET(ColumnOrderAt);

}  // namespace
