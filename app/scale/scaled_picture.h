#pragma once
// The picture made on the CPU at a scale of device pixels a cell that is no whole number, for a
// presentation that zooms by whole numbers alone (OpenGL's pixel zoom): each device pixel the
// colour of the buffer pixel under its centre (zoom.h).

#include <cstdint>
#include <vector>

#include "app/scale/zoom.h"
#include "render/pixel_buffer.h"

// Rows from the top, each padded to a multiple of four bytes, as OpenGL's default unpacking
// reads them.
struct ScaledPicture {
    PictureScale scale;
    int width = 0, height = 0;
    int rowBytes = 0;
    std::vector<std::uint8_t> rgb;
    std::vector<int> sourceColumns;  // the buffer's column shown in each column of the picture
};

// Makes the picture of the buffer at the scale, in the memory of the last call at that scale
// and size, so that a frame allocates nothing.
void scalePicture(const PixelBuffer& buffer, PictureScale scale, ScaledPicture& picture);
