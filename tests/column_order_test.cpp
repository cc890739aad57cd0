// Every level's row draws against the plain ones, the reference's draws over std::mt19937,
// above all where outputs are thrown away; and the plain draw itself.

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

// A generator that gives the words listed, counting those it gave.
struct ListedWords {
    std::uint32_t operator()() { return words.at(taken++); }
    std::vector<std::uint32_t> words;
    std::size_t taken = 0;
};

// The plain draw keeps a word unless the low word of its product with the range falls below
// 2^32 mod range; the value is the high word.
TEST(ThePlainDraw, ThrowsAwayExactlyTheWordsThatWouldBiasIt) {
    struct Case {
        int last;
        std::vector<std::uint32_t> words;
        int value;
        std::size_t taken;
    };
    // 2^32 mod 3 is 1, 2^32 mod 476 is 256, and 2^32 mod 2 is 0: a range of two takes any word.
    const Case cases[] = {
        {2, {0, 0x80000000u}, 1, 2},  // 0 x 3 has the low word 0
        {2, {1}, 0, 1},               // 3: low word 3, high word 0
        {2, {2863311531u}, 2, 1},     // low word 1, the bound itself, is kept
        {2, {0xffffffffu}, 2, 1},     // the largest word gives the largest value
        {475, {0, 0x7fffffffu}, 237, 2},
        {475, {1}, 0, 1},  // low word 476
        {1, {0}, 0, 1},
        {1, {0x80000000u}, 1, 1},
    };
    for (const Case& c : cases) {
        ListedWords generator{c.words};
        EXPECT_EQ(drawUpTo(generator, c.last), c.value) << "0 to " << c.last << ", " << c.words[0];
        EXPECT_EQ(generator.taken, c.taken) << "0 to " << c.last << ", " << c.words[0];
    }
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
