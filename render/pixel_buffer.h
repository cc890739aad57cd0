#pragma once
// The frame's pixels: one RGB pixel per world cell, rows from the top down.

#include <cstddef>
#include <cstdint>
#include <memory>

struct Colour {
    std::uint8_t red, green, blue;
    bool operator==(const Colour&) const = default;
};

// Every pixel is three bytes: red, green, blue.
constexpr std::int32_t rgbChannels = 3;

// Owns its bytes, allocated once and not initialised; never copied or resized. The rows follow
// each other with no gap, each left to right.
struct PixelBuffer {
    // A width and height of zero or more, and `channelCount` rgbChannels; any other shape
    // throws std::invalid_argument, and one whose bytes could not be addressed std::length_error.
    PixelBuffer(std::int32_t width, std::int32_t height, std::int32_t channelCount);

    // Writes pixel (x, y) when it lies inside the buffer; drops the write otherwise.
    void setPixel(std::int32_t x, std::int32_t y, Colour colour) {
        if (x < 0 || x >= w || y < 0 || y >= h) {
            return;
        }
        std::uint8_t* pixel = &data[byteIndex(x, y)];
        pixel[0] = colour.red;
        pixel[1] = colour.green;
        pixel[2] = colour.blue;
    }

    // Where pixel (x, y) of the buffer starts in `data`.
    std::size_t byteIndex(std::int32_t x, std::int32_t y) const {
        return rgbChannels * (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(x));
    }
    std::size_t byteCount() const { return byteIndex(0, h); }

    const std::int32_t w;
    const std::int32_t h;
    const std::int32_t channels;
    const std::unique_ptr<std::uint8_t[]> data;
};
