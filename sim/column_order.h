#pragma once
// The random column order of a row: drawsPerRow draws from the column generator, each exactly
// uniform, and the forward shuffle they make of the swept columns.

#include <array>
#include <cstdint>

#include "sim/column_generator.h"
#include "sim/swept_cells.h"

constexpr int drawsPerRow = sweptColumnCount - 1;
// The draws rounded up to whole vectors: the vector loops make them all at once.
constexpr int paddedDrawsPerRow = (drawsPerRow + widestVector - 1) / widestVector * widestVector;
static_assert(drawsPerRow <= ColumnGenerator::longestRun,
              "a row's draws are one run of generator words");
static_assert(paddedDrawsPerRow - drawsPerRow <= ColumnGenerator::vectorSlack,
              "the padding draws read no further than the generator's slack");

// The draws of one row: position i of the order is exchanged with position i + offsets[i],
// each offset drawn from 0 to drawsPerRow - i. Entries past the draws are room for whole
// vectors.
using SwapOffsets = std::array<std::uint32_t, paddedDrawsPerRow>;

// Makes one row's draws.
void drawSwapOffsets(ColumnGenerator& generator, SwapOffsets& offsets);

// The vector loop behind the draws, by Lemire's multiply-shift, `count` at a time (a multiple
// of widestVector): offsets[i] is the high word of words[i] * ranges[i]. False when some draw
// would throw its word away, that is when the low word falls below thresholds[i]; offsets are
// then unspecified. `offsets` may be null to only check.
bool drawWithoutRejection(const std::uint32_t* words, const std::uint32_t* ranges,
                          const std::uint32_t* thresholds, int count, std::uint32_t* offsets);

// Advances the generator exactly as one row's draws would.
void skipColumnOrder(ColumnGenerator& generator);

// Fills `order` with the swept columns in ascending order, then exchanges each position i in
// turn with i + offsets[i].
void orderBySwaps(const SwapOffsets& offsets, ColumnOrder& order);

// Fills `order` with the swept columns in ascending order, then shuffles it forward: position
// i is exchanged with i + k for k drawn exactly uniformly from 0 to drawsPerRow - i.
void shuffleColumns(ColumnOrder& order, ColumnGenerator& generator);
