/*
 * Runs sweeps over the shared global `world` and checks the outcome from several sides: small
 * worlds with scripted tie-breaks, general laws on random worlds, a mirrored rerun, and sweepWorld
 * against a plain row-by-row sweep. The sweeps made by hand go from lastSweptRow up to row 0 and
 * give sweepRow a ColumnOrder and a callable that answers tie-breaks. Because `world`,
 * columnGenerator and the rand stream outlive a test, tests fill the world first and seed rand
 * where they depend on it. The later tests check the column shuffles on their own, then the
 * single-particle move rules in all possible neighbourhoods.
 */
#include "sim/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "reference/reference.h"
#include "world_helpers.h"

namespace {

// A cell to overwrite in a cleared world. In a list, a later entry wins over an earlier one at the
// same place, since placeAll writes them in order.
struct Placed {
    int x, y;
    Material material;
};

// The visiting order within a row decides whether Water that moves sideways is met again in the
// same sweep. Ascending, a drop that moves from column 100 to 99 lands on a column already passed,
// while one that moves to 101 would be visited a second time; descending is the reverse.
enum class Order { shuffled, ascending, descending };

// The defaults give the plainest case: one sweep, shuffled columns, no floor, no tie-break. The
// table sets members by designated initialisers, which C++ accepts only in declaration order, so
// reordering these members breaks the table.
struct Conditions {
    std::vector<bool> leftWins = {};  // the tie-break answers, all of which must be asked for
    int sweeps = 1;
    Order order = Order::shuffled;
    bool stoneFloorInRow101 = false;
};

// `name` becomes part of the GoogleTest name, so it has to be unique in the table and made of
// letters, digits or underscores. `after` describes the whole grid, not just the moved particle:
// Stone listed in `before` must be listed again, or the comparison fails.
struct SmallWorld {
    const char* name;
    std::vector<Placed> before;
    std::vector<Placed> after;
    Conditions given = {};
};

// Hands out scripted tie-break answers and notes any question beyond them.
struct ScriptedTieBreaks {
    // Past the end of the script it still answers, with false, so the sweep can finish and the
    // test can report how many questions were too many.
    bool operator()() {
        if (next == answers.size()) {
            ++unanswered;
            return false;
        }
        return answers[next++];
    }
    // Has to stay the first member: the test fills it by position.
    std::vector<bool> answers;
    std::size_t next = 0;
    int unanswered = 0;
};

// Shuffles first and sorts afterwards, so the generator moves on by a row's draws whichever Order
// is asked for. Descending passes through both steps: sorted ascending, then reversed.
ColumnOrder columnsInOrder(Order order, ColumnGenerator& generator) {
    ColumnOrder columns;
    shuffleColumns(columns, generator);
    if (order != Order::shuffled) {
        std::sort(columns.begin(), columns.end());
    }
    if (order == Order::descending) {
        std::reverse(columns.begin(), columns.end());
    }
    return columns;
}

// Rebuilds the whole global world, so nothing from an earlier call survives. The floor goes in
// before the listed cells, which lets a case replace a floor cell by listing it.
void placeAll(const std::vector<Placed>& cells, bool stoneFloorInRow101) {
    clearWorld();
    if (stoneFloorInRow101) {
        for (int x = 0; x < worldWidth; ++x) {
            world[x][101] = Stone;
        }
    }
    for (const Placed& cell : cells) {
        world[cell.x][cell.y] = cell.material;
    }
}

class SmallWorlds : public testing::TestWithParam<SmallWorld> {};

// Builds `after` in the global world first and copies it out as the expected grid, then builds
// `before` in the same place and sweeps it.
TEST_P(SmallWorlds, EndAsExpected) {
    const SmallWorld& c = GetParam();
    placeAll(c.after, c.given.stoneFloorInRow101);
    const std::vector<WorldColumn> expected = world;
    placeAll(c.before, c.given.stoneFloorInRow101);

    ColumnGenerator generator;
    ScriptedTieBreaks tieBreaks{c.given.leftWins};
    for (int sweep = 0; sweep < c.given.sweeps; ++sweep) {
        // Rows go from the bottom up, so a particle that falls from row 100 to 101 lands in a row
        // already done and falls one row per sweep. Top down, it would be met again in row 101 and
        // fall further in the same sweep.
        for (int y = lastSweptRow; y >= 0; --y) {
            sweepRow(columnsInOrder(c.given.order, generator), y, tieBreaks);
        }
    }
    EXPECT_TRUE(world == expected);
    // The grid comparison covers all cells but reports just true or false; these checks name the
    // listed cell that differs.
    for (const Placed& cell : c.after) {
        EXPECT_EQ(world[cell.x][cell.y], cell.material)
            << "at (" << cell.x << ", " << cell.y << ")";
    }
    // Together the two checks demand exactly the scripted number of questions: `next` catches too
    // few, `unanswered` too many. They need sweepRow to ask this very object, since a copy would
    // leave both counts at zero.
    EXPECT_EQ(tieBreaks.next, c.given.leftWins.size()) << "fewer tie-breaks than expected";
    EXPECT_EQ(tieBreaks.unanswered, 0) << "more tie-breaks than expected";
}

// A one-cell cup open at the top: (100, 101) is free, with Stone on both sides and in the three
// cells below. Water in it has no way out unless Sand sinks from above and lifts it.
const std::vector<Placed> pocket = {
    {99, 101, Stone}, {101, 101, Stone}, {99, 102, Stone}, {100, 102, Stone}, {101, 102, Stone}};

// Stone under and beside (99, 101), and under (100, 100).
const std::vector<Placed> waterBesideALedge = {{100, 101, Stone}, {101, 101, Stone},
                                               {98, 101, Stone},  {98, 102, Stone},
                                               {99, 102, Stone},  {100, 102, Stone}};

constexpr int bottomRow = worldHeight - 1;
constexpr int rightColumn = worldWidth - 1;

// Takes `cells` by value, so a shared layout such as `pocket` stays unchanged while a case appends
// its own particles.
std::vector<Placed> with(std::vector<Placed> cells, std::initializer_list<Placed> more) {
    cells.insert(cells.end(), more);
    return cells;
}

// Cases where Water moves along its row fix the order so that the drop lands on a column already
// passed: ascending for a move left, descending for a move right. With a shuffled order it might
// be met again and end elsewhere. In LiftedWaterSpreadsLeftOnOdd, sweep 1 swaps the Sand at (100,
// 100) with the Water below; in sweep 2 that Water has Stone at both lower corners and air on both
// sides, so it asks once and goes to (99, 100).
INSTANTIATE_TEST_SUITE_P(
    Table, SmallWorlds,
    testing::Values(
        SmallWorld{"LoneSandFallsOneRow", {{100, 100, Sand}}, {{100, 101, Sand}}},
        SmallWorld{
            "LoneSandFallsOneRowPerSweep", {{100, 100, Sand}}, {{100, 110, Sand}}, {.sweeps = 10}},
        SmallWorld{"SandStopsOnTheBottomRow",
                   {{100, 100, Sand}},
                   {{100, bottomRow, Sand}},
                   {.sweeps = worldHeight}},  // more than the fall takes
        SmallWorld{"ARunOfSandFallsTogether",
                   {{100, 100, Sand}, {100, 101, Sand}, {100, 102, Sand}},
                   {{100, 101, Sand}, {100, 102, Sand}, {100, 103, Sand}}},
        SmallWorld{"SandOnAFlatFloorStays",
                   {{100, 100, Sand}},
                   {{100, 100, Sand}},
                   {.sweeps = 3, .stoneFloorInRow101 = true}},
        SmallWorld{"SandSinksThroughPocketWater",
                   with(pocket, {{100, 101, Water}, {100, 100, Sand}}),
                   with(pocket, {{100, 101, Sand}, {100, 100, Water}})},
        SmallWorld{"LiftedWaterSpreadsLeftOnOdd",
                   with(pocket, {{100, 101, Water}, {100, 100, Sand}}),
                   with(pocket, {{100, 101, Sand}, {99, 100, Water}}),
                   {.leftWins = {true}, .sweeps = 2, .order = Order::ascending}},
        SmallWorld{"LiftedWaterSpreadsRightOnEven",
                   with(pocket, {{100, 101, Water}, {100, 100, Sand}}),
                   with(pocket, {{100, 101, Sand}, {101, 100, Water}}),
                   {.leftWins = {false}, .sweeps = 2, .order = Order::descending}},
        SmallWorld{"SandSlidesIntoWater",
                   with(waterBesideALedge, {{99, 101, Water}, {100, 100, Sand}}),
                   with(waterBesideALedge, {{99, 101, Sand}, {100, 100, Water}})},
        SmallWorld{"SandSlidesTheOnlyOpenWay",
                   {{100, 101, Stone}, {99, 101, Stone}, {100, 100, Sand}},
                   {{100, 101, Stone}, {99, 101, Stone}, {101, 101, Sand}}},
        SmallWorld{"SandOnAPeakTakesTheLeftOnOdd",
                   {{100, 101, Stone}, {100, 100, Sand}},
                   {{100, 101, Stone}, {99, 101, Sand}},
                   {.leftWins = {true}}},
        SmallWorld{"WaterOnAStoneTakesTheLeftOnOdd",
                   {{100, 101, Stone}, {100, 100, Water}},
                   {{100, 101, Stone}, {99, 101, Water}},
                   {.leftWins = {true}}},
        SmallWorld{"WaterOnAStoneTakesTheRightOnEven",
                   {{100, 101, Stone}, {100, 100, Water}},
                   {{100, 101, Stone}, {101, 101, Water}},
                   {.leftWins = {false}}},
        SmallWorld{"AColumnOfWaterFallsTogether",
                   {{100, 101, Water}, {100, 100, Water}},
                   {{100, 102, Water}, {100, 101, Water}}},
        SmallWorld{"WaterPrefersTheSideWithAirTwoCellsAwayRight",
                   {{98, 100, Stone}, {100, 100, Water}},
                   {{98, 100, Stone}, {101, 100, Water}},
                   {.order = Order::descending, .stoneFloorInRow101 = true}},
        SmallWorld{"WaterPrefersTheSideWithAirTwoCellsAwayLeft",
                   {{102, 100, Stone}, {100, 100, Water}},
                   {{102, 100, Stone}, {99, 100, Water}},
                   {.order = Order::ascending, .stoneFloorInRow101 = true}},
        SmallWorld{"WaterWithNeitherSecondCellFreeTieBreaks",
                   {{98, 100, Stone}, {102, 100, Stone}, {100, 100, Water}},
                   {{98, 100, Stone}, {102, 100, Stone}, {99, 100, Water}},
                   {.leftWins = {true}, .order = Order::ascending, .stoneFloorInRow101 = true}},
        SmallWorld{"WaterMovesToTheOnlyFreeSide",
                   {{101, 100, Stone}, {100, 100, Water}},
                   {{101, 100, Stone}, {99, 100, Water}},
                   {.order = Order::ascending, .stoneFloorInRow101 = true}},
        SmallWorld{"WaterBoxedInOnBothSidesStays",
                   {{99, 100, Stone}, {101, 100, Stone}, {100, 100, Water}},
                   {{99, 100, Stone}, {101, 100, Stone}, {100, 100, Water}},
                   {.stoneFloorInRow101 = true}},
        SmallWorld{"WaterDoesNotMoveIntoSand",
                   {{99, 100, Sand}, {101, 100, Sand}, {100, 100, Water}},
                   {{99, 100, Sand}, {101, 100, Sand}, {100, 100, Water}},
                   {.stoneFloorInRow101 = true}},
        SmallWorld{"SandInColumnOneHangsForGood", {{1, 50, Sand}}, {{1, 50, Sand}}, {.sweeps = 5}},
        SmallWorld{"SandSlidesIntoColumnOneAndStays",
                   {{2, 51, Stone}, {3, 51, Stone}, {2, 50, Sand}},
                   {{2, 51, Stone}, {3, 51, Stone}, {1, 51, Sand}},
                   {.sweeps = 5}},
        SmallWorld{
            "TheOuterColumnsNeverMove",
            {{0, 50, Water}, {rightColumn, 50, Sand}, {rightColumn - 1, 60, Water}, {1, 60, Water}},
            {{0, 50, Water}, {rightColumn, 50, Sand}, {rightColumn - 1, 60, Water}, {1, 60, Water}},
            {.sweeps = 3}},
        SmallWorld{"SandFallsIntoTheBottomRowAndStays",
                   {{100, bottomRow - 1, Sand}},
                   {{100, bottomRow, Sand}},
                   {.sweeps = 3}},
        SmallWorld{"WaterInTheBottomRowIsOnlyLiftedBySand",
                   {{100, bottomRow, Water}, {100, bottomRow - 1, Sand}, {200, bottomRow, Water}},
                   {{100, bottomRow, Sand}, {100, bottomRow - 1, Water}, {200, bottomRow, Water}}}),
    [](const auto& info) { return info.param.name; });

// The floor in row 101 blocks the cell below the drop and both lower corners wherever it stands,
// so sideways moves are all it has left.
TEST(Sweep, WaterOnAFlatFloorWandersButNeverLeavesItsRow) {
    placeAll({{100, 100, Water}}, true);
    ColumnGenerator generator;
    // Fixes the tie-breaks, and with them the walk. The last check of this test relies on where
    // this one walk ends, so another seed or another rand could need a new choice.
    std::srand(5);
    for (int sweep = 0; sweep < 50; ++sweep) {
        for (int y = lastSweptRow; y >= 0; --y) {
            ColumnOrder columns;
            shuffleColumns(columns, generator);
            sweepRow(columns, y, [] { return (std::rand() & 1) != 0; });
        }
        // Counting over the whole world first tells a lost or doubled drop from one that merely
        // left row 100.
        ASSERT_EQ(countCells(Water), 1);
        int inRow100 = 0;
        for (int x = 0; x < worldWidth; ++x) {
            inRow100 += world[x][100] == Water ? 1 : 0;
        }
        ASSERT_EQ(inRow100, 1) << "after sweep " << sweep;
    }
    EXPECT_NE(world[100][100], Water) << "fifty sweeps of tie-breaks left the drop where it was";
}

TEST(Sweep, OfOnlyAirAndStoneChangesNothingAndDrawsNoRandValue) {
    fillWorldAtRandom(17, {Air, Stone});
    const std::vector<WorldColumn> before = world;
    const ColumnGenerator generatorBefore = columnGenerator;
    std::srand(9);
    const int firstValue = std::rand();
    // Seeding again rewinds rand, so the next value equals firstValue only if the sweep took none
    // in between.
    std::srand(9);

    sweepWorld();

    EXPECT_TRUE(world == before);
    EXPECT_EQ(std::rand(), firstValue);
    // The generator has to move on even though nothing can move: the position in its stream must
    // not depend on what the rows hold, or later column orders would change with the world's
    // contents.
    EXPECT_NE(columnGenerator, generatorBefore);
}

// sweepWorld for some frames from the world as it is, against shuffling and sweeping every
// row with the same column orders and tie-breaks.
void expectSweepsMatchSweepingEveryRow(int frames) {
    const std::vector<WorldColumn> start = world;
    // A copy, so the sweeps by hand leave columnGenerator where it was and sweepWorld starts below
    // from the same state.
    ColumnGenerator generator = columnGenerator;
    std::srand(21);
    for (int frame = 0; frame < frames; ++frame) {
        for (int y = lastSweptRow; y >= 0; --y) {
            ColumnOrder order;
            shuffleColumns(order, generator);
            // Left wins on an odd rand value. sweepWorld has to read rand the same way, one value
            // per tie-break, or the two runs part at the first one.
            sweepRow(order, y, [] { return (std::rand() & 1) != 0; });
        }
    }
    const std::vector<WorldColumn> everyRow = world;

    // Brings back the world and the rand stream. A tie-break asked for once too often in either
    // run would shift all later answers and show up as a different grid.
    world = start;
    std::srand(21);
    for (int frame = 0; frame < frames; ++frame) {
        sweepWorld();
    }
    EXPECT_TRUE(world == everyRow);
    // Equal grids are not enough: rows that sweepWorld passes over must still use up their draws,
    // which this comparison of the final states checks.
    EXPECT_EQ(columnGenerator, generator);
}

TEST(Sweep, MatchesShufflingAndSweepingEveryRowWhateverTheRowsHold) {
    clearWorld();
    for (int x = 100; x < 140; ++x) {
        world[x][20] = Sand;  // a falling band, so the busy rows change from frame to frame
        world[x + 150][150] = Water;
    }
    // The Water spans columns 250 to 289 in row 150, so this Stone lies under its left end: that
    // drop has to slide while its neighbours fall freely.
    world[250][151] = Stone;
    expectSweepsMatchSweepingEveryRow(30);
}

// Every material, the moving ones sixteen times as often, so that each rule meets every
// material, and the rows are crowded enough for the sweep to count the particles that may move
// and to pass over the rows where none may.
TEST(Sweep, MatchesShufflingAndSweepingEveryRowInAWorldOfEveryMaterial) {
    std::vector<Material> materials = everyMaterial();
    // The movers come from the rule table, so a material given a rule later is weighted here
    // without a change to the test.
    for (const ParticleRule& rule : particleRules) {
        materials.insert(materials.end(), 16, rule.material);
    }
    fillWorldAtRandom(23, materials);
    expectSweepsMatchSweepingEveryRow(60);
}

// Particles per row band: how many Sand, and Sand plus Water, lie in rows 0 to y.
struct RowTotals {
    // Counts per row first, then sums in place: rows holding 1, 0 and 2 Sand become 1, 1 and 3.
    // With running totals, a particle crossing from row y + 1 up to row y raises the total at y,
    // so one comparison per row detects it.
    explicit RowTotals(const std::vector<WorldColumn>& grid)
        : sand(worldHeight), water(worldHeight) {
        for (int y = 0; y < worldHeight; ++y) {
            for (int x = 0; x < worldWidth; ++x) {
                sand[y] += grid[x][y] == Sand ? 1 : 0;
                water[y] += grid[x][y] == Water ? 1 : 0;
            }
        }
        std::partial_sum(sand.begin(), sand.end(), sand.begin());
        std::partial_sum(water.begin(), water.end(), water.begin());
    }
    int particles(int y) const { return sand[y] + water[y]; }

    std::vector<int> sand, water;  // cumulative, rows 0 to y
};

// Cells where no move starts. Particles can still arrive there from a swept neighbour, so this
// does not mean that the cell keeps its content.
bool neverSweptCell(int x, int y) {
    return x < firstSweptColumn || x > lastSweptColumn || y > lastSweptRow;
}

class RandomWorlds : public testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomWorlds, KeepTheLawsOfOneSweep) {
    fillWorldAtRandom(GetParam(), {Air, Stone, Water, Sand});
    std::srand(GetParam());
    const std::vector<WorldColumn> before = world;
    sweepWorld();
    const std::vector<WorldColumn>& after = world;

    // A move exchanges the contents of cells, so the amount of each material has to survive the
    // sweep.
    for (Material m : {Air, Stone, Water, Sand}) {
        int countBefore = 0;
        for (const WorldColumn& column : before) {
            countBefore += static_cast<int>(std::count(column.begin(), column.end(), m));
        }
        EXPECT_EQ(countCells(m), countBefore) << "count of material " << m;
    }

    int moved = 0;
    for (int x = 0; x < worldWidth; ++x) {
        for (int y = 0; y < worldHeight; ++y) {
            const Material was = before[x][y], is = after[x][y];
            moved += was != is ? 1 : 0;
            ASSERT_EQ(was == Stone, is == Stone) << "Stone moved at (" << x << ", " << y << ")";
            // Sand at (2, 50) may slide into (1, 51), so column 1 can receive. Column 0 is two
            // cells from the first swept column, beyond a one-cell slide, and the right edge
            // mirrors this; hence Water turning into Sand is refused in the two outermost columns.
            if (neverSweptCell(x, y)) {
                // Nothing leaves these cells; Water there can only be lifted out by Sand.
                ASSERT_TRUE(was == Air || was == is ||
                            (was == Water && is == Sand && x != 0 && x != worldWidth - 1))
                    << "a move started at (" << x << ", " << y << ")";
            }
        }
    }
    // The other laws also hold for a world that stands still, so without this a sweep that did
    // nothing would pass.
    EXPECT_GT(moved, 1000) << "the sweep hardly moved anything";

    const RowTotals was(before), is(after);
    for (int y = 0; y < worldHeight; ++y) {
        // Nothing rises but Water lifted by Sand, and that only by one row.
        ASSERT_LE(is.sand[y], was.sand[y]) << "Sand rose across row " << y;
        // When Sand sinks into Water the two trade rows and the sum up to any row stays the same.
        // A larger sum therefore means that a particle rose without such a swap.
        ASSERT_LE(is.particles(y), was.particles(y)) << "a particle rose on its own across " << y;
        // Water from row y + 1 may have been lifted into row y, so the bound is the old total one
        // row further down. The last row has no row below it to compare with.
        if (y + 1 < worldHeight) {
            ASSERT_LE(is.water[y], was.water[y + 1]) << "Water rose two rows into row " << y;
        }
        // No particle ends more than one row lower.
        if (y > 0) {
            // What lay in rows 0 to y - 1 can have sunk to row y at most: with 7 Sand in rows 0 to
            // 4 before, rows 0 to 5 must hold at least 7 after.
            ASSERT_GE(is.sand[y], was.sand[y - 1]) << "Sand fell two rows past row " << y;
            ASSERT_GE(is.water[y], was.water[y - 1]) << "Water fell two rows past row " << y;
        }
    }
}

// The end of the range is exclusive: seeds 1 to 20.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomWorlds, testing::Range<std::uint32_t>(1, 21));

// The outer index of the grid is the column, so reversing it swaps left and right and leaves each
// column's rows in place.
std::vector<WorldColumn> mirrored(const std::vector<WorldColumn>& grid) {
    return {grid.rbegin(), grid.rend()};
}

// Looks for a hidden preference for one side: if left and right are treated alike, flipping the
// start, the column orders and the tie-breaks must flip the result and nothing else.
TEST(Sweep, MirroredWorldOrderAndTieBreaksGiveTheMirroredResult) {
    for (std::uint32_t seed : {3u, 4u, 5u}) {
        fillWorldAtRandom(seed, {Air, Air, Stone, Water, Sand});
        const std::vector<WorldColumn> start = world;
        // Indexed by row, and kept so that the second run can replay the same orders mirrored.
        std::vector<ColumnOrder> orders(worldHeight);
        ColumnGenerator generator(seed);
        for (ColumnOrder& order : orders) {
            shuffleColumns(order, generator);
        }

        std::mt19937 bits(seed);
        std::vector<bool> answers;
        for (int y = lastSweptRow; y >= 0; --y) {
            // emplace_back stores the answer and hands back the stored bit, so recording and
            // answering are one step.
            sweepRow(orders[y], y, [&] { return answers.emplace_back((bits() & 1) != 0); });
        }
        const std::vector<WorldColumn> result = world;

        world = mirrored(start);
        std::size_t next = 0;
        for (int y = lastSweptRow; y >= 0; --y) {
            ColumnOrder order = orders[y];
            for (std::int32_t& x : order) {
                // Turns column 2 into 477 and 477 into 2, so a mirrored order still holds just the
                // swept columns.
                x = worldWidth - 1 - x;
            }
            // Left and right have changed places, so an answer that let left win must now let
            // right win. Once the recording is used up it gives false without reading past the
            // end.
            sweepRow(order, y, [&] { return next < answers.size() ? !answers[next++] : false; });
        }
        EXPECT_EQ(next, answers.size()) << "seed " << seed;
        EXPECT_TRUE(world == mirrored(result)) << "seed " << seed;
    }
}

// The values pin the orders of a row of the 480-column world.
TEST(ColumnOrder, StartsWithTheseShufflesFromTheFixedGenerator) {
    // One generator serves all three rows, so rows two and three also pin how many outputs the
    // rows before them took.
    ColumnGenerator generator;
    const std::vector<std::vector<std::int32_t>> firstEight = {
        {389, 67, 433, 399, 65, 463, 437, 112},
        {202, 204, 374, 245, 59, 47, 474, 132},
        {276, 442, 327, 437, 263, 468, 208, 431},
    };
    const std::vector<std::int32_t> last = {422, 288, 120};
    for (std::size_t row = 0; row < firstEight.size(); ++row) {
        ColumnOrder order;
        shuffleColumns(order, generator);
        EXPECT_EQ(std::vector<std::int32_t>(order.begin(), order.begin() + 8), firstEight[row]);
        EXPECT_EQ(order.back(), last[row]);
    }
}

// Both streams run on through all rows. A row that took one word more or fewer than the reference
// would put every later row out of step, so the number of draws is checked along with the order.
TEST(ColumnOrder, MatchesTheStandardLibrarysMt19937WithUniformIntDistribution) {
    ColumnGenerator generator;
    std::mt19937 standard;
    for (int row = 0; row < 2000; ++row) {
        const std::vector<int> expected = referenceColumnOrder(standard);
        ColumnOrder order;
        shuffleColumns(order, generator);
        ASSERT_EQ(std::vector<int>(order.begin(), order.end()), expected) << "row " << row;
    }
}

TEST(ColumnOrder, EveryColumnIsEquallyLikelyAtEveryPosition) {
    constexpr int rows = 100 * sweptColumnCount;  // 100 expected per column and position
    std::vector<std::vector<int>> seen(sweptColumnCount, std::vector<int>(sweptColumnCount));
    ColumnGenerator generator;
    ColumnOrder order;
    for (int row = 0; row < rows; ++row) {
        shuffleColumns(order, generator);
        for (int position = 0; position < sweptColumnCount; ++position) {
            // Swept columns do not start at 0, so the offset brings them to indices 0 to 475.
            ++seen[position][order[position] - firstSweptColumn];
        }
    }
    // Per position, chi-square with 475 degrees of freedom: mean 475, deviation about 31.
    const double expected = double{rows} / sweptColumnCount;
    // drawsPerRow is one less than the number of columns and so equals the degrees of freedom. The
    // bound is 475 + 6 x sqrt(950), about 660; the wide margin suits a test repeated for 476
    // positions.
    const double bound = drawsPerRow + 6 * std::sqrt(2.0 * drawsPerRow);
    for (int position = 0; position < sweptColumnCount; ++position) {
        double chiSquare = 0;
        for (int count : seen[position]) {
            chiSquare += (count - expected) * (count - expected) / expected;
        }
        ASSERT_LT(chiSquare, bound) << "position " << position;
    }
}

}  // namespace

namespace {

// Every neighbourhood of a particle at (100, 100): the seven cells its rule reads, each any
// material, and both answers to a tie-break.
struct Neighbourhood {
    Material mover;
    std::array<Material, 7> around;  // below, below-left, below-right, left, right, 2 left, 2 right
    bool leftWins;
};

// As column and row steps from the particle, with rows growing downwards. The sequence has to
// match that of `around`, since place and outcome use one index for both.
constexpr std::array<std::array<int, 2>, 7> aroundOffsets = {
    {{0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {-2, 0}, {2, 0}}};

// Each pattern is a number of seven digits in base materialCount, one code per cell.
template <class Check>
void forEveryNeighbourhood(Check check) {
    // Ends as materialCount to the seventh power, the number of ways to fill the seven cells.
    int patterns = 1;
    for (int i = 0; i < 7; ++i) {
        patterns *= materialCount;
    }
    for (const ParticleRule& rule : particleRules) {
        for (int pattern = 0; pattern < patterns; ++pattern) {
            for (const bool leftWins : {false, true}) {
                Neighbourhood n{rule.material, {}, leftWins};
                // The lowest digit goes to the cell below. With b for materialCount, pattern b + 2
                // gives digits 2, 1, 0, 0, 0, 0, 0: code 2 below, code 1 below-left and code 0
                // elsewhere. This needs material codes that run from 0 without gaps.
                for (int i = 0, digits = pattern; i < 7; ++i, digits /= materialCount) {
                    n.around[i] = Material{digits % materialCount};
                }
                check(n);
            }
        }
    }
}

// Rewrites all eight cells, so what the previous pattern's move left is gone and the callers need
// clearWorld just once.
void place(const Neighbourhood& n) {
    world[100][100] = n.mover;
    for (int i = 0; i < 7; ++i) {
        world[100 + aroundOffsets[i][0]][100 + aroundOffsets[i][1]] = n.around[i];
    }
}

// What a move leaves: the cells, how it went, and how many tie-breaks it asked for.
struct Outcome {
    // Index 0 is the particle's own cell; index i + 1 is the cell at aroundOffsets[i].
    std::array<Material, 8> cells;
    Move move;
    int tieBreaks;
    bool operator==(const Outcome&) const = default;
};

// Sets the cells up afresh, runs the given rule once and reads the same cells back, so two rules
// can be compared from an identical start.
template <class MoveRule>
Outcome outcome(const Neighbourhood& n, MoveRule moveRule) {
    place(n);
    // Counted because a needless question would not show in the cells, yet it would use up a rand
    // value in a real sweep and shift later tie-breaks.
    int tieBreaks = 0;
    auto leftWins = [&] {
        ++tieBreaks;
        return n.leftWins;
    };
    const Move move = moveRule(leftWins);
    Outcome result{{world[100][100]}, move, tieBreaks};
    for (int i = 0; i < 7; ++i) {
        result.cells[i + 1] = world[100 + aroundOffsets[i][0]][100 + aroundOffsets[i][1]];
    }
    return result;
}

TEST(MoveRules, TheMixedFormMovesAsThePlainOneInEveryNeighbourhood) {
    clearWorld();
    forEveryNeighbourhood([](const Neighbourhood& n) {
        const Outcome plain =
            outcome(n, [&](auto& leftWins) { return moveParticle(100, 100, n.mover, leftWins); });
        const Outcome mixed = outcome(
            n, [&](auto& leftWins) { return moveMixedParticle(100, 100, n.mover, leftWins); });
        // A failed ASSERT returns from the lambda, not from the test, so the remaining
        // neighbourhoods are still tried.
        ASSERT_TRUE(mixed == plain)
            << "mover " << n.mover << ", neighbourhood " << testing::PrintToString(n.around);
    });
}

// Checks one direction: where mayMove says no, moveParticle must do nothing. That is what permits
// a caller to pass over such particles without changing the world or the tie-break stream.
TEST(MoveRules, AParticleThatMayNotMoveStaysPutAndAsksForNoTieBreak) {
    clearWorld();
    int boxedIn = 0;
    forEveryNeighbourhood([&](const Neighbourhood& n) {
        // mayMove reads the world, so the cells must be in place before the question; outcome
        // places them again for the move itself.
        place(n);
        if (mayMove(100, 100, n.mover)) {
            return;
        }
        ++boxedIn;
        const Outcome moved =
            outcome(n, [&](auto& leftWins) { return moveParticle(100, 100, n.mover, leftWins); });
        ASSERT_EQ(moved.move, Move::none) << testing::PrintToString(n.around);
        ASSERT_EQ(moved.cells[0], n.mover);
        ASSERT_EQ(moved.tieBreaks, 0);
    });
    // Guards against a mayMove that says yes nearly everywhere, which would skip the checks above.
    EXPECT_GT(boxedIn, 1000);
}

}  // namespace
