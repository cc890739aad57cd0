/*
 * Makes the buffer's one allocation, with its size worked out inside the member initialiser, so
 * that a refused shape throws before any memory is taken.
 */
#include "render/pixel_buffer.h"

#include <stdexcept>
#include <string>

namespace {

std::size_t checkedByteCount(std::int32_t width, std::int32_t height, std::int32_t channels) {
    if (channels != rgbChannels) {
        throw std::invalid_argument("a pixel buffer holds RGB pixels of 3 channels, not " +
                                    std::to_string(channels));
    }
    // Checked before the casts below, which would turn -1 into a huge std::size_t. Zero passes and
    // gives an array of no bytes.
    if (width < 0 || height < 0) {
        throw std::invalid_argument("a pixel buffer cannot be " + std::to_string(width) + " by " +
                                    std::to_string(height) + " pixels");
    }
    std::size_t bytes = 0;
    // Either product may overflow a 32-bit std::size_t: 40000 by 40000 fits, at 1.6 billion, but
    // three times that does not.
    if (__builtin_mul_overflow(static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                               &bytes) ||
        __builtin_mul_overflow(bytes, std::size_t{rgbChannels}, &bytes)) {
        throw std::length_error("a pixel buffer of that size cannot be addressed");
    }
    return bytes;
}

}  // namespace

PixelBuffer::PixelBuffer(std::int32_t width, std::int32_t height, std::int32_t channelCount)
    : w(width),
      h(height),
      channels(channelCount),
      // A plain new leaves the bytes uninitialised, as make_unique_for_overwrite would, which
      // not every C++ library has yet (libc++ 13, emscripten's, has not).
      data(new std::uint8_t[checkedByteCount(width, height, channelCount)]) {}
