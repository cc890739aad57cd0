#include "render/compose.h"

#include <algorithm>

namespace {

constexpr std::uint8_t backgroundValue = 50;
constexpr Colour black = {0, 0, 0};
constexpr Colour palette[] = {
    {0, 0, 0},        // Air
    {120, 120, 120},  // Stone
    {0, 0, 200},      // Water
    {230, 200, 200},  // Sand
};

void fillBackground(PixelBuffer& buffer) {
    std::fill_n(buffer.data.get(), std::max(buffer.byteCount(), 0), backgroundValue);
}

void drawCells(PixelBuffer& buffer) {
    for (std::int32_t y = 0; y < worldHeight; ++y) {
        for (std::int32_t x = 0; x < worldWidth; ++x) {
            buffer.setPixel(x, y, materialColour(world[x][y]));
        }
    }
}

}  // namespace

Colour materialColour(Material code) {
    const auto index = static_cast<std::uint32_t>(code);
    return index < std::size(palette) ? palette[index] : black;
}

void drawGame(PixelBuffer& buffer) {
    fillBackground(buffer);
    drawCells(buffer);
}
