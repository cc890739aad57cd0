#include "render/pixel_buffer.h"

#include <algorithm>

PixelBuffer::PixelBuffer(std::int32_t width, std::int32_t height, std::int32_t channelCount)
    : w(width),
      h(height),
      channels(channelCount),
      data(std::make_unique_for_overwrite<std::uint8_t[]>(std::max(byteCount(), 0))) {}
