/*
 * Checks the starting scene and the cell exchange by reading the one global world directly; since
 * the tests share it, each calls initGame first so that cells left by an earlier test cannot
 * affect its result.
 */
#include "sim/world.h"

#include <gtest/gtest.h>

#include "world_helpers.h"

namespace {

TEST(InitialScene, HoldsFourteenStoneCellsInTheBarAndCupAndAirElsewhere) {
    initGame();
    // Stops the test on a wrong column count, before the fixed x indexes below could run past the
    // end.
    ASSERT_EQ(world.size(), std::size_t{worldWidth});
    EXPECT_EQ(countCells(Stone), 14);
    // With the 14 Stone cells (5 in the bar, 5 in the cup's floor, 2 in each wall), this leaves no
    // room for a third material.
    EXPECT_EQ(countCells(Air), worldWidth * worldHeight - 14);

    for (int x = 28; x <= 32; ++x) {
        EXPECT_EQ(world[x][50], Stone) << x;
        EXPECT_EQ(world[x][49], Air) << x;
    }
    for (int x = 58; x <= 62; ++x) {
        EXPECT_EQ(world[x][50], Stone) << x;
    }
    for (int y : {48, 49}) {
        EXPECT_EQ(world[58][y], Stone);
        EXPECT_EQ(world[62][y], Stone);
        for (int x = 59; x <= 61; ++x) {
            EXPECT_EQ(world[x][y], Air) << x << "," << y;
        }
    }
    EXPECT_EQ(world[27][50], Air);
    EXPECT_EQ(world[63][50], Air);
}

TEST(InitialScene, RebuildingDiscardsEverythingPlacedBefore) {
    initGame();
    world[0][0] = Sand;
    // A hole in the cup's floor: the rebuild must put Stone back as well as clear the stray Sand.
    world[60][50] = Air;
    initGame();
    EXPECT_EQ(world[0][0], Air);
    EXPECT_EQ(world[60][50], Stone);
    EXPECT_EQ(countCells(Stone), 14);
}

TEST(Swap, ExchangesTwoCellsInEitherOrder) {
    initGame();
    world[10][20] = Sand;
    world[10][21] = Water;
    swap(10, 20, 10, 21);
    EXPECT_EQ(world[10][20], Water);
    EXPECT_EQ(world[10][21], Sand);

    swap(10, 21, 10, 20);
    EXPECT_EQ(world[10][20], Sand);
    EXPECT_EQ(world[10][21], Water);
}

TEST(Swap, WithItselfOrAnEqualCellChangesNothing) {
    initGame();
    // The last column and row, so the swap also runs at the world's far corner.
    const int x = worldWidth - 1, y = worldHeight - 1;
    world[x][y] = Sand;
    swap(x, y, x, y);
    EXPECT_EQ(world[x][y], Sand);

    swap(28, 50, 29, 50);
    EXPECT_EQ(world[28][50], Stone);
    EXPECT_EQ(world[29][50], Stone);
    EXPECT_EQ(countCells(Stone), 14);
}

}  // namespace
