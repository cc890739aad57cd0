#include "render/compose.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "render/font.h"

namespace {

constexpr std::uint8_t backgroundValue = 50;

static_assert(std::endian::native == std::endian::little,
              "packed colours are stored as little-endian words");

// The palette as 0x00BBGGRR words, whose little-endian bytes are red, green, blue.
constexpr auto packedPalette = [] {
    std::array<std::uint32_t, std::size(materialPalette)> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const Colour colour = materialPalette[i];
        packed[i] = colour.red | colour.green << 8 | colour.blue << 16;
    }
    return packed;
}();

std::uint64_t packedColour(Material code) {
    const auto index = static_cast<std::uint32_t>(code);
    return index < packedPalette.size() ? packedPalette[index] : 0;  // others black
}

void fillBackground(PixelBuffer& buffer) {
    std::fill_n(buffer.data.get(), buffer.byteCount(), backgroundValue);
}

// Cells x to x + 3 of each row as their 12 bytes in two stores.
void drawFourColumns(std::int32_t x, std::int32_t rows, std::uint8_t* pixel,
                     std::size_t rowStride) {
    const WorldColumn& first = world[x];
    const WorldColumn& second = world[x + 1];
    const WorldColumn& third = world[x + 2];
    const WorldColumn& fourth = world[x + 3];
    for (std::int32_t y = 0; y < rows; ++y, pixel += rowStride) {
        const std::uint64_t thirdColour = packedColour(third[y]);
        const std::uint64_t low =
            packedColour(first[y]) | packedColour(second[y]) << 24 | thirdColour << 48;
        const auto high =
            static_cast<std::uint32_t>(thirdColour >> 16 | packedColour(fourth[y]) << 8);
        std::memcpy(pixel, &low, sizeof low);
        std::memcpy(pixel + sizeof low, &high, sizeof high);
    }
}

// One pixel per cell, dropping the cells outside the buffer. The loops are clipped to the
// buffer instead of checking every pixel, and run four columns at a time in the world's memory
// order; every pixel is written once, so the order is not visible.
void drawCells(PixelBuffer& buffer) {
    const std::int32_t columns = std::min(worldWidth, buffer.w);
    const std::int32_t rows = std::min(worldHeight, buffer.h);
    const std::size_t rowStride = buffer.byteIndex(0, 1);
    std::int32_t x = 0;
    for (; x + 4 <= columns; x += 4) {
        drawFourColumns(x, rows, buffer.data.get() + buffer.byteIndex(x, 0), rowStride);
    }
    for (; x < columns; ++x) {
        for (std::int32_t y = 0; y < rows; ++y) {
            buffer.setPixel(x, y, materialColour(world[x][y]));
        }
    }
}

}  // namespace

void drawHelpLine(PixelBuffer& buffer) {
    drawText(buffer, helpText, 8, 8, {255, 255, 255});
}

void drawGame(PixelBuffer& buffer) {
    fillBackground(buffer);
    drawCells(buffer);
    drawHelpLine(buffer);
}
