#pragma once
// Composing one frame from the world.

#include "render/pixel_buffer.h"
#include "sim/world.h"

// The colour a cell is drawn in; codes that are not a material are drawn black.
inline Colour materialColour(Material code) {
    constexpr Colour palette[] = {
        {0, 0, 0},        // Air
        {120, 120, 120},  // Stone
        {0, 0, 200},      // Water
        {230, 200, 200},  // Sand
    };
    const auto index = static_cast<std::uint32_t>(code);
    return index < std::size(palette) ? palette[index] : Colour{0, 0, 0};
}

// Fills the buffer with the background grey, then paints one pixel per world cell.
// Cells outside the buffer are dropped; buffer pixels outside the world keep the
// background. Needs an initialised world.
void drawGame(PixelBuffer& buffer);
