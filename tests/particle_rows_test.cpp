/*
 * Checks the per-row counts of particles and of movable particles against slow counts made cell by
 * cell, at every vector target. Each test first fills the global world through fillTestWorld, then
 * takes the expected counts and the fast ones from that same world. Movable particles are counted
 * in two ways, both of which must give the same rows and write nothing outside the span they are
 * asked for.
 */
#include "sim/particle_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "every_target.h"
#include "sim/sweep_rules.h"
#include "sim/swept_cells.h"
#include "world_helpers.h"

namespace {

// The movable count as the sweep takes it, and by the codes' bits, which it takes for more
// materials than one table holds every pair of.
constexpr CellCount movableCounts[] = {CellCount::movable, CellCount::movableByTargetMasks};

// Only the second way is guarded against an empty span. countMovableByRow is handed spans such as
// 40 to 39 as they are and has to leave the counts alone itself.
void countMovable(CellCount how, std::int32_t first, std::int32_t last, RowCounts& counts) {
    if (how == CellCount::movable) {
        countMovableByRow(first, last, counts);
    } else if (first <= last) {
        sumSweptRows(how, first, last, counts.data());
    }
}

const char* nameOf(CellCount how) {
    return how == CellCount::movable ? "movable" : "movable by target masks";
}

// Starts from zeros, so rows that the movable count does not visit, those past lastSweptRow, stay
// 0.
RowCounts countedCellByCell(bool movableOnly) {
    RowCounts counts{};
    if (movableOnly) {
        countMovableOneByOne(0, lastSweptRow, counts);
    } else {
        countParticlesOneByOne(counts);
    }
    return counts;
}

// Worlds of every material, from empty to full, and full rows of one material that are boxed
// in.
void fillTestWorld(int which) {
    switch (which) {
        case 0:
            fillWorldAtRandom(7, everyMaterial());
            break;
        case 1:
            fillWorldAtRandom(8, {Air, Air, Air, Air, Air, Air, Air, Water, Sand});
            break;
        case 2:
            fillWorldAtRandom(9, {Sand, Sand, Sand, Sand, Sand, Sand, Water, Stone, Air});
            break;
        default:
            clearWorld();
            for (int x = 0; x < worldWidth; ++x) {
                for (int y = 0; y < worldHeight; ++y) {
                    world[x][y] = y < 100 ? Air : y < 180 ? Water : Sand;
                }
            }
            // One odd cell in a row otherwise all Water, and below it one in the last swept row,
            // otherwise all Sand, so that not every row of this world is uniform.
            world[200][150] = Air;
            world[300][lastSweptRow] = Water;
            break;
    }
}

class RowCountsAt : public AtEveryTarget {};

TEST_P(RowCountsAt, AgreeWithCountingCellByCell) {
    for (int which = 0; which < 4; ++which) {
        fillTestWorld(which);
        // Left unset on purpose of the comparison: it covers the whole array, so the count has to
        // write every row.
        RowCounts particles;
        countParticlesByRow(particles);
        EXPECT_EQ(particles, countedCellByCell(false)) << "particles, world " << which;

        const RowCounts expected = countedCellByCell(true);
        for (const CellCount how : movableCounts) {
            RowCounts movable;
            countMovable(how, 0, lastSweptRow, movable);
            // Ends at lastSweptRow, since the rows after it were never asked for and `movable`
            // holds no set values there.
            for (std::int32_t y = 0; y <= lastSweptRow; ++y) {
                ASSERT_EQ(movable[y], expected[y])
                    << nameOf(how) << " in row " << y << ", world " << which;
            }
        }
    }
}

// Spans starting and ending inside a vector of rows, and the last, partial vector.
TEST_P(RowCountsAt, OfMovableParticlesLeaveTheRowsOutsideTheSpanAlone) {
    fillTestWorld(2);
    const RowCounts expected = countedCellByCell(true);
    // No count is negative, so a row that still holds this was not written.
    constexpr std::int32_t untouched = -7;
    struct Span {
        std::int32_t first, last;
    };
    for (const CellCount how : movableCounts) {
        // The spans 3 to 21 and the last 19 swept rows have an odd length, so they do not divide
        // into vectors of 2, 4, 8 or 16 rows. For 3 to 21, rows 2 and 22 must still hold -7. The
        // span 40 to 39 is empty, so every row must.
        for (const Span span :
             {Span{0, 0}, Span{3, 21}, Span{100, 100}, Span{lastSweptRow - 18, lastSweptRow},
              Span{lastSweptRow, lastSweptRow}, Span{40, 39}}) {
            RowCounts movable;
            movable.fill(untouched);
            countMovable(how, span.first, span.last, movable);
            for (std::int32_t y = 0; y < worldHeight; ++y) {
                const bool inSpan = y >= span.first && y <= span.last;
                ASSERT_EQ(movable[y], inSpan ? expected[y] : untouched)
                    << nameOf(how) << ", row " << y << " of the span " << span.first << " to "
                    << span.last;
            }
        }
    }
}

INSTANTIATE_AT_EVERY_TARGET(RowCountsAt);

}  // namespace
