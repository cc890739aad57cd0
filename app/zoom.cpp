#include "app/zoom.h"

#include <algorithm>
#include <cmath>

#include "app/view.h"

namespace {

bool sizesKnown(int framebufferPixels, int windowUnits) {
    return framebufferPixels > 0 && windowUnits > 0;
}

}  // namespace

int pixelZoom(int framebufferPixels, int windowUnits) {
    if (!sizesKnown(framebufferPixels, windowUnits)) {
        return zoom;
    }
    const double exact = double{zoom} * framebufferPixels / windowUnits;
    return std::max(1, static_cast<int>(std::lround(exact)));
}

double cursorInCellQuarters(double cursor, int framebufferPixels, int windowUnits) {
    if (!sizesKnown(framebufferPixels, windowUnits)) {
        return cursor;
    }
    // Framebuffer pixel p shows cell p / pixelZoom; the cursor lies on pixel cursor * ratio.
    // Where four times the ratio is whole, numerator and denominator are equal and exact.
    const double numerator = double{zoom} * framebufferPixels;
    const double denominator =
        static_cast<double>(pixelZoom(framebufferPixels, windowUnits)) * windowUnits;
    return numerator == denominator ? cursor : cursor * numerator / denominator;
}
