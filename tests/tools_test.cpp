/*
 * Sets the held keys, mouse button and current material, runs applyTools for a frame and checks
 * which cells of the global `world` changed. The fixture starts each test from initGame's world
 * and a reset input state, and counts how often the cursor is asked for. Further tests cover
 * turning window pixels into cells, clipping the brush at the world's edges, which tool wins on a
 * shared cell, and how many rand values a frame uses.
 */
#include "app/tools.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <limits>

#include "app/scale/view.h"
#include "input_state.h"
#include "world_helpers.h"

namespace {

struct Cell {
    int x, y;
};
// The first value a fresh rand stream from this seed gives, leaving rand seeded with it.
int firstRandValue(unsigned seed) {
    std::srand(seed);
    const int value = std::rand();
    std::srand(seed);
    return value;
}

class Tools : public testing::Test {
  protected:
    void SetUp() override {
        initGame();
        resetInputState();
    }

    // Hands applyTools a function instead of a position, so a test can tell from cursorReads
    // whether the cursor was asked for at all.
    void runTools(CursorPosition cursor = {}) {
        applyTools([&] {
            ++cursorReads;
            return cursor;
        });
    }

    int cursorReads = 0;
};

struct CursorCellCase {
    double windowPixel;
    int cell;
};

class CursorToCell : public testing::TestWithParam<CursorCellCase> {};

// A cell is four window pixels wide. Truncation makes -3.99 cell 0, like 3.99, while -5 / 4 =
// -1.25 gives -1. Converting a double outside int's range is undefined in C++, so the limits must
// be applied before the conversion.
TEST_P(CursorToCell, TruncatesAQuarterTowardZeroAndClampsToInt) {
    EXPECT_EQ(cursorToCell(GetParam().windowPixel), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CursorToCell,
    testing::Values(CursorCellCase{0, 0}, CursorCellCase{3.99, 0}, CursorCellCase{4, 1},
                    CursorCellCase{15.6, 3}, CursorCellCase{1919.5, 479}, CursorCellCase{-3, 0},
                    CursorCellCase{-3.99, 0}, CursorCellCase{-4, -1}, CursorCellCase{-5, -1},
                    CursorCellCase{4.0 * INT_MAX, INT_MAX}, CursorCellCase{1e12, INT_MAX},
                    CursorCellCase{-1e12, INT_MIN},
                    CursorCellCase{std::numeric_limits<double>::max(), INT_MAX},
                    CursorCellCase{-std::numeric_limits<double>::infinity(), INT_MIN}));

struct BrushCase {
    const char* name;
    CursorPosition cursor;
    Cell first, last;  // the painted rectangle, corners included
};

// Tools already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BrushClipping : public Tools, public testing::WithParamInterface<BrushCase> {};

// The window's last pixels, and the world's last cells.
constexpr double right = windowWidth - 1, bottom = windowHeight - 1;
constexpr int lastX = worldWidth - 1, lastY = worldHeight - 1;

// The count and the cell checks prove the exact shape together: if the rectangle is all Sand and
// the total equals its area, no Sand lies outside it.
TEST_P(BrushClipping, PaintsExactlyTheSquareInsideTheWorld) {
    const BrushCase& c = GetParam();
    currTool = Sand;
    leftMouseDown = true;
    runTools(c.cursor);

    const int expected = (c.last.x - c.first.x + 1) * (c.last.y - c.first.y + 1);
    EXPECT_EQ(countCells(Sand), expected);
    for (int x = c.first.x; x <= c.last.x; ++x) {
        for (int y = c.first.y; y <= c.last.y; ++y) {
            EXPECT_EQ(world[x][y], Sand) << x << "," << y;
        }
    }
}

// The brush reaches two cells each way from the cursor's cell. Pixel 400 is cell 100, giving 98 to
// 102; pixel -3 truncates to cell 0, giving 0 to 2; pixel -5 is cell -1, so -3 to 1 is cut to 0 to
// 1.
INSTANTIATE_TEST_SUITE_P(
    Table, BrushClipping,
    testing::Values(BrushCase{"TopLeft", {0, 0}, {0, 0}, {2, 2}},
                    BrushCase{"TopRight", {right, 2}, {lastX - 2, 0}, {lastX, 2}},
                    BrushCase{"BottomLeft", {1, bottom}, {0, lastY - 2}, {2, lastY}},
                    BrushCase{"BottomRight",
                              {right + 0.9, bottom + 0.9},
                              {lastX - 2, lastY - 2},
                              {lastX, lastY}},
                    BrushCase{"Middle", {400, 400}, {98, 98}, {102, 102}},
                    BrushCase{"JustLeftOfTheWindow", {-3, 400}, {0, 98}, {2, 102}},
                    BrushCase{"FurtherLeft", {-5, 400}, {0, 98}, {1, 102}}),
    [](const auto& info) { return info.param.name; });

class BrushFarOutside : public Tools, public testing::WithParamInterface<CursorPosition> {};

TEST_P(BrushFarOutside, PaintsNothing) {
    currTool = Sand;
    leftMouseDown = true;
    runTools(GetParam());
    EXPECT_EQ(countCells(Sand), 0);
}

constexpr double huge = std::numeric_limits<double>::max();

// Cursors beyond int's range clamp to INT_MAX or INT_MIN, where adding or subtracting the brush's
// reach of two would overflow an int. The last two are near misses: pixel -12 is cell -3, whose
// square ends at row -1.
INSTANTIATE_TEST_SUITE_P(
    Cursors, BrushFarOutside,
    testing::Values(CursorPosition{1e12, 400}, CursorPosition{-1e12, 400},
                    CursorPosition{400, 1e12}, CursorPosition{400, -1e12},
                    CursorPosition{4.0 * INT_MAX + 8, 400}, CursorPosition{4.0 * INT_MIN - 8, 400},
                    CursorPosition{400, 4.0 * INT_MAX}, CursorPosition{huge, -huge},
                    CursorPosition{right + 13, 400}, CursorPosition{400, -12}));

TEST_F(Tools, BrushOverwritesStoneAndAirErases) {
    leftMouseDown = true;
    currTool = Water;
    runTools({120, 200});  // centred on the bar's middle cell (30, 50)
    EXPECT_EQ(world[30][50], Water);
    // The square replaces 5 of the 14 Stone cells that initGame sets. Erasing the Water afterwards
    // leaves air, so the count stays at 9.
    EXPECT_EQ(countCells(Stone), 9);

    currTool = Air;
    runTools({120, 200});
    EXPECT_EQ(countCells(Water), 0);
    EXPECT_EQ(countCells(Stone), 9);
}

TEST_F(Tools, SandPourFillsItsTwoCells) {
    keyS = true;
    runTools();
    EXPECT_EQ(world[30][30], Sand);
    EXPECT_EQ(world[80][10], Sand);
    EXPECT_EQ(countCells(Sand), 2);
    EXPECT_EQ(cursorReads, 0);
}

// Pins the order within a frame: brush first, then the Sand pour, then the rain. The neighbouring
// Stone cells show that the brush did paint there.
TEST_F(Tools, LaterToolsWinOnSharedCells) {
    const int rainColumn = firstRandValue(7) % worldWidth;
    leftMouseDown = true;
    keyS = true;
    keyW = true;
    currTool = Stone;

    runTools({120, 120});  // a Stone square over the pour cell (30, 30)
    EXPECT_EQ(world[30][30], Sand);
    EXPECT_EQ(world[31][30], Stone);

    initGame();
    // The first frame already took a rand value for its rain, so the stream is rewound to make the
    // rain fall in rainColumn again.
    std::srand(7);
    runTools({4.0 * rainColumn, 4});  // a Stone square over the rain cell
    EXPECT_EQ(world[rainColumn][1], Water);
    EXPECT_EQ(world[rainColumn][2], Stone);
}

// Row 1 is filled with Stone, so the rain has to replace something in whichever column it picks.
// firstRandValue leaves rand rewound, so the frame draws the value predicted here.
TEST_F(Tools, RainOverwritesStoneInRowOneOfTheColumnRandGives) {
    const int column = firstRandValue(11) % worldWidth;
    for (int x = 0; x < worldWidth; ++x) {
        world[x][1] = Stone;
    }
    keyW = true;
    runTools();
    EXPECT_EQ(world[column][1], Water);
    EXPECT_EQ(countCells(Water), 1);
    EXPECT_EQ(cursorReads, 0);
}

TEST_F(Tools, RainDrawsOneRandValuePerFrameOnlyWhileWIsHeld) {
    std::srand(3);
    std::rand();
    const int second = std::rand();

    keyS = true;
    leftMouseDown = true;
    std::srand(3);
    runTools({400, 400});
    EXPECT_EQ(std::rand(), firstRandValue(3)) << "a frame without W drew from rand";

    // From the same seed, a frame that takes one value leaves `second` as the next. Had it taken
    // none, the first value would come; had it taken two, the third.
    std::srand(3);
    keyW = true;
    runTools({400, 400});
    EXPECT_EQ(std::rand(), second) << "a frame with W did not draw exactly one value";
}

TEST_F(Tools, NothingHeldDoesNothing) {
    runTools({400, 400});
    EXPECT_EQ(cursorReads, 0);
    EXPECT_EQ(countCells(Stone), 14);
    EXPECT_EQ(countCells(Air), worldWidth * worldHeight - 14);
}

// Press and release both arrive before the tools run, so the button is up again by then. Painting
// follows the state at that moment, not the clicks in between.
TEST_F(Tools, AClickWithinOnePollPaintsNothing) {
    mouse_button_callback(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    mouse_button_callback(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    runTools({400, 400});
    EXPECT_EQ(countCells(Water), 0);
    EXPECT_EQ(cursorReads, 0);
}

}  // namespace
