#pragma once
// Composing one frame from the world.

#include <array>

#include "render/materials.h"
#include "render/pixel_buffer.h"
#include "sim/world.h"

// The colour of each material, indexed by its code.
inline constexpr std::array<Colour, materialCount> materialPalette = [] {
    std::array<Colour, materialCount> palette{};
    for (const MaterialEntry& entry : materials) {
        palette[entry.code] = entry.colour;
    }
    return palette;
}();

constexpr bool eachColourIsOneMaterials() {
    for (std::size_t a = 0; a < materialPalette.size(); ++a) {
        for (std::size_t b = a + 1; b < materialPalette.size(); ++b) {
            if (materialPalette[a] == materialPalette[b]) {
                return false;
            }
        }
    }
    return true;
}
static_assert(eachColourIsOneMaterials(), "two materials in one colour would look alike");

// The colour a cell is drawn in; codes that are not a material are drawn black.
constexpr Colour materialColour(Material code) {
    const auto index = static_cast<std::uint32_t>(code);
    return index < std::size(materialPalette) ? materialPalette[index] : Colour{0, 0, 0};
}

// Draws the help text in white with its first cell at (8, 8).
void drawHelpLine(PixelBuffer& buffer);

// Fills the buffer with the background grey, paints one pixel per world cell, and draws the
// help line over them. Cells outside the buffer are dropped; buffer pixels outside the world
// keep the background. Needs an initialised world.
void drawGame(PixelBuffer& buffer);
