/*
 * Tests pixel writing and frame drawing by filling a buffer with a known byte, drawing, and
 * reading colours back through pixelAt. The drawing tests share the global world, which outlives
 * each test, so they reset it with initGame or clearWorld before they place cells and draw. The
 * parameterised suites cover coordinates and buffer shapes at the edges, including shapes that the
 * constructor must refuse.
 */
#include "render/compose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#include "colour_print.h"
#include "world_helpers.h"

namespace {

Colour pixelAt(const PixelBuffer& buffer, int x, int y) {
    // Pixels lie row by row, three bytes each: (1, 2) in a buffer 4 wide starts at byte 3 * (1 + 2
    // * 4) = 27. Callers must pass coordinates inside the buffer.
    const std::uint8_t* pixel = &buffer.data[3 * (x + y * buffer.w)];
    return {pixel[0], pixel[1], pixel[2]};
}

void fill(PixelBuffer& buffer, std::uint8_t value) {
    std::fill_n(buffer.data.get(), buffer.byteCount(), value);
}

constexpr Colour background = {50, 50, 50};
constexpr Colour white = {255, 255, 255};

struct SetPixelCase {
    int x, y;
    bool written;
};

class SetPixelBounds : public testing::TestWithParam<SetPixelCase> {};

TEST_P(SetPixelBounds, WritesOnlyInsideTheBuffer) {
    const SetPixelCase c = GetParam();
    PixelBuffer buffer(4, 3, 3);
    fill(buffer, 0);
    buffer.setPixel(c.x, c.y, {1, 2, 3});

    const std::vector<std::uint8_t> bytes(buffer.data.get(),
                                          buffer.data.get() + buffer.byteCount());
    // The colour written has no zero component, so a written pixel changes exactly three bytes,
    // and a stray write anywhere in the buffer is counted too.
    const auto changed = std::count_if(bytes.begin(), bytes.end(), [](auto b) { return b != 0; });
    if (c.written) {
        EXPECT_EQ(changed, 3);
        EXPECT_EQ(pixelAt(buffer, c.x, c.y), (Colour{1, 2, 3}));
    } else {
        EXPECT_EQ(changed, 0);
    }
}

// Some outside coordinates still give an offset inside the buffer: (4, 0) would be pixel 4, the
// start of row 1, and (-4, 1) would be pixel 0. So x and y each need their own range check, made
// before an offset that INT_MAX or INT_MIN would overflow.
INSTANTIATE_TEST_SUITE_P(Cases, SetPixelBounds,
                         testing::Values(SetPixelCase{0, 0, true}, SetPixelCase{3, 2, true},
                                         SetPixelCase{3, 0, true}, SetPixelCase{0, 2, true},
                                         SetPixelCase{-1, 0, false}, SetPixelCase{0, -1, false},
                                         SetPixelCase{4, 0, false}, SetPixelCase{0, 3, false},
                                         SetPixelCase{INT_MIN, INT_MIN, false},
                                         SetPixelCase{INT_MAX, 1, false},
                                         SetPixelCase{-4, 1, false}));

TEST(DrawGame, PaintsEachCellInItsMaterialColourAndUnknownCodesBlack) {
    initGame();
    // Material has a fixed underlying type, so a cell can hold any 32-bit code; materialCount is
    // the first one past the named materials.
    const std::vector<std::pair<Material, Colour>> cases = {
        {Air, {0, 0, 0}},
        {Stone, {120, 120, 120}},
        {Water, {0, 0, 200}},
        {Sand, {230, 200, 200}},
        {static_cast<Material>(materialCount), {0, 0, 0}},
        {static_cast<Material>(-1), {0, 0, 0}},
        {static_cast<Material>(INT_MAX), {0, 0, 0}},
        {static_cast<Material>(INT_MIN), {0, 0, 0}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        world[100 + i][100] = cases[i].first;
    }
    PixelBuffer buffer(worldWidth, worldHeight, 3);
    drawGame(buffer);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(pixelAt(buffer, 100 + i, 100), cases[i].second) << "code " << cases[i].first;
    }
    // Stone lies at (30, 50) but Air at (50, 30), so swapped axes would show here.
    EXPECT_EQ(pixelAt(buffer, 30, 50), (Colour{120, 120, 120}));
    EXPECT_EQ(pixelAt(buffer, 30, 49), (Colour{0, 0, 0}));
}

TEST(DrawGame, FullSizeBufferKeepsNoBackgroundAndNothingOfTheLastFrame) {
    initGame();
    world[0][0] = Sand;
    world[worldWidth - 1][worldHeight - 1] = Water;
    PixelBuffer buffer(worldWidth, worldHeight, 3);
    fill(buffer, 77);
    drawGame(buffer);

    const std::uint8_t* begin = buffer.data.get();
    const std::uint8_t* end = begin + buffer.byteCount();
    // No material colour has a component of 50 or 77, so a single such byte would betray
    // background or the old frame.
    EXPECT_EQ(std::count(begin, end, 50), 0);
    EXPECT_EQ(std::count(begin, end, 77), 0);
    EXPECT_EQ(pixelAt(buffer, 0, 0), (Colour{230, 200, 200}));
    EXPECT_EQ(pixelAt(buffer, worldWidth - 1, worldHeight - 1), (Colour{0, 0, 200}));
}

struct BufferShape {
    int w, h, channels;
};

class DrawGameBufferShapes : public testing::TestWithParam<BufferShape> {};

// A world of every material and some codes that are none, drawn into buffers smaller and
// larger than the world: each pixel over a cell shows it unless the help line covers it, the
// others keep the background, and the sanitizer build reports any write outside the buffer.
TEST_P(DrawGameBufferShapes, ShowEveryCellThatFitsAndTheBackgroundElsewhere) {
    const BufferShape shape = GetParam();
    clearWorld();
    const Material codes[] = {Air,
                              Stone,
                              Water,
                              Sand,
                              static_cast<Material>(materialCount + 3),
                              static_cast<Material>(-2)};
    const Colour colours[] = {{0, 0, 0},       {120, 120, 120}, {0, 0, 200},
                              {230, 200, 200}, {0, 0, 0},       {0, 0, 0}};
    for (int x = 0; x < worldWidth; ++x) {
        for (int y = 0; y < worldHeight; ++y) {
            // The step along a row is 7 + y, so the pattern differs between rows and axes: (1, 0)
            // gives 7 % 6 = 1, Stone, but (0, 1) gives 3, Sand. The expected colour below must use
            // the same formula.
            world[x][y] = codes[(x * 7 + y * 3 + x * y) % 6];
        }
    }
    PixelBuffer buffer(shape.w, shape.h, shape.channels);
    fill(buffer, 77);
    drawGame(buffer);
    // Drawn alone on black, the help line serves as a mask: white pixels here are those it covers
    // in the frame.
    PixelBuffer helpLineOnly(shape.w, shape.h, shape.channels);
    fill(helpLineOnly, 0);
    drawHelpLine(helpLineOnly);

    for (int y = 0; y < buffer.h; ++y) {
        for (int x = 0; x < buffer.w; ++x) {
            const bool overACell = x < worldWidth && y < worldHeight;
            Colour expected = overACell ? colours[(x * 7 + y * 3 + x * y) % 6] : background;
            if (pixelAt(helpLineOnly, x, y) == white) {
                expected = white;
            }
            ASSERT_EQ(pixelAt(buffer, x, y), expected) << "pixel (" << x << ", " << y << ")";
        }
    }
}

// Besides the exact fit, these are smaller than the world, larger both ways, or, at 1 by 300,
// narrower yet taller. 483 by 271 leaves just three columns and one row of background.
INSTANTIATE_TEST_SUITE_P(Shapes, DrawGameBufferShapes,
                         testing::Values(BufferShape{480, 270, 3}, BufferShape{32, 10, 3},
                                         BufferShape{30, 7, 3}, BufferShape{1, 300, 3},
                                         BufferShape{500, 300, 3}, BufferShape{483, 271, 3}));

class RefusedBufferShapes : public testing::TestWithParam<BufferShape> {};

// A buffer of any other channel count would be written past by every three-byte pixel.
TEST_P(RefusedBufferShapes, AreRefusedWhenTheBufferIsMade) {
    const BufferShape shape = GetParam();
    EXPECT_THROW(PixelBuffer(shape.w, shape.h, shape.channels), std::invalid_argument);
}

// Two negative sides have a positive product, so the sign of w * h alone would not reveal the last
// shape.
INSTANTIATE_TEST_SUITE_P(Shapes, RefusedBufferShapes,
                         testing::Values(BufferShape{480, 270, 1}, BufferShape{9, 5, 4},
                                         BufferShape{480, 270, 0}, BufferShape{-1, 270, 3},
                                         BufferShape{480, -270, 3},
                                         BufferShape{INT_MIN, INT_MIN, 3}));

TEST(DrawGame, EmptyBufferIsLeftAlone) {
    initGame();
    // Zero sides are accepted, unlike negative ones, and leave no byte that drawing may touch.
    PixelBuffer buffer(0, 0, 3);
    drawGame(buffer);
    EXPECT_EQ(buffer.byteCount(), 0u);
}

}  // namespace
