#pragma once
// The built-in bitmap font: 75 characters of 8 by 8 cells, drawn monospaced.

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "render/pixel_buffer.h"

// Rows from the top, cells from the left; a cell holding 1 is ink, 0 is transparent.
using Glyph = std::array<std::array<std::uint8_t, 8>, 8>;

// Every character the font has, by character code. Built before main starts and only read
// afterwards; characters not in it have no glyph (there is no substitute and no case folding).
extern const std::map<unsigned char, Glyph> font;

// Draws the text with its first glyph's top-left cell on pixel (x, y), advancing 8 pixels a
// character and clipping to the buffer. Each character without a glyph is reported on
// standard output ("missing char in font " and the character) and leaves its cell alone.
void drawText(PixelBuffer& buffer, std::string_view text, std::int32_t x, std::int32_t y,
              Colour colour);
