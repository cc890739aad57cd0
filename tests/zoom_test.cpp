#include "app/scale/zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/scale/scaled_picture.h"
#include "app/scale/view.h"
#include "app/scale/window_sizes.h"
#include "app/tools.h"

namespace {

// A window: its size in screen units, its framebuffer in device pixels, the exact device pixels
// a unit covers where the platform says (a browser), and the picture's scale it must get, in
// device pixels a cell.
struct Window {
    const char* name;
    WindowSizes sizes;
    double expectedScale;
};

const Window windows[] = {
    {"FullHd", {1920, 1080, 1920, 1080}, 4},
    {"Qhd", {2560, 1440, 2560, 1440}, 4},
    {"FullHdAtScale2", {1920, 1080, 3840, 2160}, 8},
    {"FullHdAtScale1_5", {1920, 1080, 2880, 1620}, 6},
    {"FullHdAtRatio1_1", {1745, 982, 1920, 1080, 1.1}, 4},  // 4.4 pixels in four units: 4
    {"FullHdAtRatio1_25", {1920, 1080, 2400, 1350, 1.25}, 5},
    {"BrowserWithTabStrip", {1920, 969, 1920, 969, 1}, 969.0 / 270},
    {"Laptop1080pAt125Percent", {1536, 864, 1920, 1080, 1.25}, 4},
    {"Laptop1080pAt150Percent", {1280, 720, 1920, 1080, 1.5}, 4},
    {"Laptop1080pAt175Percent", {1097, 617, 1920, 1080, 1.75}, 4},
    {"Laptop1366x768", {1366, 768, 1366, 768}, 768.0 / 270},
    {"Laptop1600x900", {1600, 900, 1600, 900}, 900.0 / 270},
    {"Retina13Inch", {1440, 789, 2880, 1578, 2}, 1578.0 / 270},
    {"PhoneSideways", {915, 412, 2402, 1082, 2.625}, 1082.0 / 270},
    {"Narrow", {1000, 1080, 1000, 1080}, 1000.0 / 480},
    {"Tiny", {100, 56, 100, 56}, 56.0 / 270},
    {"Minimised", {0, 0, 0, 0}, 4},
};

double value(PictureScale scale) {
    return double(scale.pixels) / scale.cells;
}

// The device pixels a unit covers along the x axis, as the test takes them to be.
double unitPixelsX(const WindowSizes& sizes) {
    return sizes.pixelsPerUnit > 0 ? sizes.pixelsPerUnit
                                   : double(sizes.framebufferWidth) / sizes.windowWidth;
}

// The cell under the centre of pixel p, at pixels / cells device pixels a cell: the k with
// k <= (p + 1/2) / s < k + 1, in whole numbers, counted from just below an estimate.
int cellUnderCentre(std::int64_t pixel, PictureScale scale) {
    const std::int64_t centre = (2 * pixel + 1) * scale.cells;  // 2 s (p + 1/2), over 2 pixels
    int cell = std::max(0, static_cast<int>(double(centre) / (2.0 * scale.pixels)) - 2);
    while (2 * (cell + 1) * std::int64_t{scale.pixels} <= centre) {
        ++cell;
    }
    return cell;
}

class Windows : public testing::TestWithParam<Window> {};

TEST_P(Windows, ShowTheWholeWorldAtFourUnitsACellOrAsLargeAsFits) {
    const Window& window = GetParam();
    const PictureScale scale = pictureScale(window.sizes);
    EXPECT_DOUBLE_EQ(value(scale), window.expectedScale);
    if (window.sizes.framebufferWidth > 0) {
        EXPECT_LE(pixelsShowing(scale, worldWidth), window.sizes.framebufferWidth);
        EXPECT_LE(pixelsShowing(scale, worldHeight), window.sizes.framebufferHeight);
    }
}

// Along each axis, pixel after pixel: the cell under the pixel's centre, every cell shown where a
// cell covers a pixel or more, and no cell more than a pixel wider than another.
TEST_P(Windows, ShowEachPixelAsTheCellUnderItsCentre) {
    const PictureScale scale = pictureScale(GetParam().sizes);
    for (const int cells : {worldWidth, worldHeight}) {
        const int pixels = pixelsShowing(scale, cells);
        int narrowest = pixels, widest = 0, run = 0;
        for (int pixel = 0; pixel <= pixels; ++pixel) {
            const int cell = cellAtPixel(scale, pixel);
            ASSERT_EQ(cell, cellUnderCentre(pixel, scale)) << "pixel " << pixel;
            ASSERT_EQ(cell < cells, pixel < pixels) << "pixel " << pixel << " of " << pixels;
            if (pixel > 0 && cell != cellAtPixel(scale, pixel - 1)) {
                if (value(scale) >= 1) {
                    ASSERT_EQ(cell, cellAtPixel(scale, pixel - 1) + 1) << "a cell skipped";
                }
                narrowest = std::min(narrowest, run);
                widest = std::max(widest, run);
                run = 0;
            }
            ++run;
        }
        if (value(scale) >= 1) {
            EXPECT_LE(widest - narrowest, 1) << "cells of " << narrowest << " to " << widest
                                             << " pixels along an axis of " << cells;
        }
    }
}

// At every position, in eighths of a unit as Wayland reports them, the brush finds the cell that
// the pixel under the pointer shows.
TEST_P(Windows, TheBrushFindsTheCellThatThePixelUnderThePointerShows) {
    const WindowSizes& sizes = GetParam().sizes;
    if (sizes.windowWidth == 0) {
        GTEST_SKIP() << "no window to point into";
    }
    const PictureScale scale = pictureScale(sizes);
    for (int eighths = 0; eighths < sizes.windowWidth * 8; ++eighths) {
        const double cursor = eighths / 8.0;
        const std::int64_t pixel =
            static_cast<std::int64_t>(std::floor(cursor * unitPixelsX(sizes)));
        const int found = cursorToCell(cursorInCellQuarters({cursor, 0}, sizes).x);
        ASSERT_EQ(found, cellUnderCentre(pixel, scale))
            << "cursor at " << cursor << ", framebuffer pixel " << pixel;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Windows, testing::ValuesIn(windows),
                         [](const auto& info) { return std::string(info.param.name); });

// Where four units cover a cell's whole pixels, unit X shows cell X / 4 exactly as at scale 1,
// left of and above the window too, where a quarter cell truncates toward zero.
TEST(WholeScales, LeaveTheCursorAsItIs) {
    for (const Window& window : windows) {
        const PictureScale scale = pictureScale(window.sizes);
        if (window.sizes.windowWidth == 0 || scale.cells != 1 ||
            scale.pixels != zoom * unitPixelsX(window.sizes)) {
            continue;
        }
        for (const double cursor : {0.0, 3.9, 4.0, 517.25, 1919.875, -3.0, -5.0}) {
            EXPECT_EQ(cursorInCellQuarters({cursor, cursor}, window.sizes).x, cursor)
                << window.name;
        }
    }
}

// The sizes come from GLFW's events: each callback's latest size is the one the brush maps by.
TEST(WindowSizeEvents, TheBrushMapsTheCursorByTheLatestSizes) {
    window_size_callback(nullptr, 1920, 1080);
    framebuffer_size_callback(nullptr, 1920, 1080);
    EXPECT_EQ(cursorInPicture({1000, 500}).x, 1000);
    // 1.1 device pixels a unit, drawn at 4 a cell: pixel 1100 under the cursor shows cell 275.
    framebuffer_size_callback(nullptr, 2112, 1188);
    EXPECT_EQ(cursorToCell(cursorInPicture({1000, 500}).x), 275);
    EXPECT_EQ(cursorToCell(cursorInPicture({1000, 500}).y), 137);
    // A smaller window: the whole world at 768 / 270 pixels a cell, 1365 pixels wide.
    window_size_callback(nullptr, 1366, 768);
    framebuffer_size_callback(nullptr, 1366, 768);
    EXPECT_EQ(cursorToCell(cursorInPicture({1364, 767}).x), 479);
    EXPECT_EQ(cursorToCell(cursorInPicture({1364, 767}).y), 269);
    EXPECT_EQ(cursorToCell(cursorInPicture({1365, 767}).x), 480);  // the grey beside it
    window_size_callback(nullptr, 1920, 1080);
    framebuffer_size_callback(nullptr, 1920, 1080);
}

// The picture made on the CPU for a scale that is no whole number: every pixel the buffer's
// pixel under its centre, every row padded to four bytes.
TEST(ScaledPicture, ShowsEachPixelAsTheBufferPixelUnderItsCentre) {
    PixelBuffer buffer(worldWidth, worldHeight, rgbChannels);
    for (std::size_t i = 0; i < buffer.byteCount(); ++i) {
        buffer.data[i] = static_cast<std::uint8_t>(i * 7 + i / 1440);
    }
    ScaledPicture picture;
    for (const PictureScale scale :
         {PictureScale{768, 270}, PictureScale{1000, 480}, PictureScale{56, 270}}) {
        scalePicture(buffer, scale, picture);
        ASSERT_EQ(picture.width, pixelsShowing(scale, worldWidth));
        ASSERT_EQ(picture.height, pixelsShowing(scale, worldHeight));
        ASSERT_EQ(picture.rowBytes % 4, 0);
        ASSERT_GE(picture.rowBytes, 3 * picture.width);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::uint8_t* shown = &picture.rgb[y * picture.rowBytes + 3 * x];
                const int source =
                    3 * (cellUnderCentre(y, scale) * worldWidth + cellUnderCentre(x, scale));
                ASSERT_EQ(shown[0], buffer.data[source]) << "pixel " << x << ", " << y;
                ASSERT_EQ(shown[2], buffer.data[source + 2]) << "pixel " << x << ", " << y;
            }
        }
    }
}

}  // namespace
