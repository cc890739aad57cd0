#pragma once
// The frame's pixels: one RGB pixel per world cell, rows from the top down.

#include <cstdint>
#include <memory>

struct Colour {
    std::uint8_t red, green, blue;
};

// Owns its bytes, allocated once and not initialised; never copied or resized.
struct PixelBuffer {
    PixelBuffer(std::int32_t width, std::int32_t height, std::int32_t channelCount);

    // Writes pixel (x, y) when it lies inside the buffer; drops the write otherwise.
    void setPixel(std::int32_t x, std::int32_t y, Colour colour) {
        if (x < 0 || x >= w || y < 0 || y >= h) {
            return;
        }
        std::uint8_t* pixel = &data[channels * (x + y * w)];
        pixel[0] = colour.red;
        pixel[1] = colour.green;
        pixel[2] = colour.blue;
    }

    std::int32_t byteCount() const { return w * h * channels; }

    const std::int32_t w;
    const std::int32_t h;
    const std::int32_t channels;
    const std::unique_ptr<std::uint8_t[]> data;
};
