#include "app/zoom.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/presentation.h"
#include "app/tools.h"
#include "app/view.h"

namespace {

// A window of 1920 units on one axis over a framebuffer of this many pixels.
struct Scale {
    int framebuffer;
    int window;
    int expectedZoom;
};

const Scale scales[] = {
    {1920, 1920, 4},   // scale 1
    {3840, 1920, 8},   // scale 2: 3840 by 2160 pixels, 1920 by 1080 units
    {5760, 1920, 12},  // scale 3
    {2880, 1920, 6},   // scale 1.5 drawn at its own size
    {2400, 1920, 5},   // scale 1.25
    {2000, 1920, 4},   // 4.17 pixels a cell: rounded down
    {2200, 1920, 5},   // 4.58 pixels a cell: rounded up
    {1280, 2560, 2},   // more units than pixels
    {100, 2560, 1},    // never below one pixel a cell
};

class Zoom : public testing::TestWithParam<Scale> {};

TEST_P(Zoom, IsAWholeNumberOfPixelsNearestFourTimesTheRatio) {
    EXPECT_EQ(pixelZoom(GetParam().framebuffer, GetParam().window), GetParam().expectedZoom);
}

// The picture shows cell p / zoom at framebuffer pixel p; the cursor at window unit x lies on
// pixel x * ratio. At every position, in eighths of a unit as Wayland reports them, the brush
// must find the cell that the pixel under the pointer shows.
TEST_P(Zoom, TheBrushFindsTheCellThatThePixelUnderThePointerShows) {
    const Scale scale = GetParam();
    const int pixelsPerCell = pixelZoom(scale.framebuffer, scale.window);
    for (int eighths = 0; eighths < scale.window * 8; ++eighths) {
        const double cursor = eighths / 8.0;
        const int pixel = static_cast<int>(std::floor(cursor * scale.framebuffer / scale.window));
        const int shown = pixel / pixelsPerCell;
        const int found =
            cursorToCell(cursorInCellQuarters(cursor, scale.framebuffer, scale.window));
        ASSERT_EQ(found, shown) << "cursor at " << cursor << ", framebuffer pixel " << pixel;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, Zoom, testing::ValuesIn(scales), [](const auto& info) {
    return std::to_string(info.param.framebuffer) + "PixelsOver" +
           std::to_string(info.param.window) + "Units";
});

// Where each cell covers a whole number of pixels at four units a cell, window unit X shows
// cell X / 4 exactly as at scale 1.
TEST(ZoomAtWholeScales, LeavesTheCursorAsItIs) {
    for (const Scale& scale : scales) {
        if (4.0 * scale.framebuffer / scale.window != scale.expectedZoom) {
            continue;
        }
        for (const double cursor : {0.0, 3.9, 4.0, 517.25, 1919.875, -3.0}) {
            EXPECT_EQ(cursorInCellQuarters(cursor, scale.framebuffer, scale.window), cursor)
                << scale.framebuffer << " pixels over " << scale.window << " units";
        }
    }
}

TEST(ZoomOfAMinimisedWindow, IsThePlainZoomAndLeavesTheCursorAlone) {
    EXPECT_EQ(pixelZoom(0, 0), zoom);
    EXPECT_EQ(pixelZoom(3840, 0), zoom);
    EXPECT_EQ(cursorInCellQuarters(100.5, 0, 0), 100.5);
}

// The sizes come from GLFW's events: each callback's latest size is the one the brush maps by.
TEST(WindowSizeEvents, TheBrushMapsTheCursorByTheLatestSizes) {
    window_size_callback(nullptr, 1920, 1080);
    framebuffer_size_callback(nullptr, 1920, 1080);
    EXPECT_EQ(cursorInPicture({1000, 500}).x, 1000);
    // 4.4 pixels a cell, drawn at 4: the pixel under the cursor shows a cell further on.
    framebuffer_size_callback(nullptr, 2112, 1188);
    EXPECT_DOUBLE_EQ(cursorInPicture({1000, 500}).x, 1100);
    EXPECT_DOUBLE_EQ(cursorInPicture({1000, 500}).y, 550);
    window_size_callback(nullptr, 2112, 1188);
    EXPECT_EQ(cursorInPicture({1000, 500}).x, 1000);
}

}  // namespace
