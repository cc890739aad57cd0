#include "app/scale/zoom.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/scale/view.h"

namespace {

bool sizesKnown(const WindowSizes& sizes) {
    return sizes.windowWidth > 0 && sizes.windowHeight > 0 && sizes.framebufferWidth > 0 &&
           sizes.framebufferHeight > 0;
}

// Device pixels a screen unit covers along an axis.
double pixelsPerUnit(const WindowSizes& sizes, int framebufferPixels, int windowUnits) {
    return sizes.pixelsPerUnit > 0 ? sizes.pixelsPerUnit
                                   : double(framebufferPixels) / double(windowUnits);
}

// Whether a / b is below c / d, both fractions of positive parts.
bool below(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    return a * d < c * b;
}

// floor(numerator / denominator) for a positive denominator.
std::int64_t floorDivide(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

// Along one axis: the cursor as it is where four units cover one cell's whole pixels exactly,
// else in quarters of the cell that the device pixel under it shows.
double cursorAlong(double cursor, double unitPixels, PictureScale scale) {
    if (scale.cells == 1 && scale.pixels == zoom * unitPixels) {
        return cursor;
    }
    const double pixel =
        std::clamp(std::floor(cursor * unitPixels), double{INT_MIN}, double{INT_MAX});
    // 4 (p + ½) / s: a quarter of it truncates to the cell under the pixel's centre.
    return 2.0 * (2.0 * pixel + 1.0) * scale.cells / scale.pixels;
}

}  // namespace

PictureScale pictureScale(const WindowSizes& sizes) {
    if (!sizesKnown(sizes)) {
        return {};
    }
    const double unitsX = pixelsPerUnit(sizes, sizes.framebufferWidth, sizes.windowWidth);
    const double unitsY = pixelsPerUnit(sizes, sizes.framebufferHeight, sizes.windowHeight);
    const long fourUnits = std::min(std::lround(zoom * unitsX), std::lround(zoom * unitsY));
    PictureScale scale{static_cast<int>(std::max(1L, fourUnits)), 1};
    if (below(sizes.framebufferWidth, worldWidth, scale.pixels, scale.cells)) {
        scale = {sizes.framebufferWidth, worldWidth};
    }
    if (below(sizes.framebufferHeight, worldHeight, scale.pixels, scale.cells)) {
        scale = {sizes.framebufferHeight, worldHeight};
    }
    return scale;
}

int cellAtPixel(PictureScale scale, int pixel) {
    return static_cast<int>(
        floorDivide((2 * std::int64_t{pixel} + 1) * scale.cells, 2 * std::int64_t{scale.pixels}));
}

int pixelsShowing(PictureScale scale, int cells) {
    // The first pixel whose centre lies beyond the cells: (2p + 1) x cells >= 2 x cells x pixels.
    const std::int64_t beyond = 2 * std::int64_t{cells} * scale.pixels - scale.cells;
    return static_cast<int>(std::max<std::int64_t>(
        0, floorDivide(beyond + 2 * std::int64_t{scale.cells} - 1, 2 * std::int64_t{scale.cells})));
}

CursorPosition cursorInCellQuarters(CursorPosition cursor, const WindowSizes& sizes) {
    if (!sizesKnown(sizes)) {
        return cursor;
    }
    const PictureScale scale = pictureScale(sizes);
    return {cursorAlong(cursor.x, pixelsPerUnit(sizes, sizes.framebufferWidth, sizes.windowWidth),
                        scale),
            cursorAlong(cursor.y, pixelsPerUnit(sizes, sizes.framebufferHeight, sizes.windowHeight),
                        scale)};
}
