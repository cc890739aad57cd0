/*
 * Resamples the buffer by nearest cell. fitTo sizes the picture and tables the source column of
 * each picture column; scalePicture then builds each distinct row once and copies it to the rows
 * below that show the same cell.
 */
#include "app/scale/scaled_picture.h"

#include <cstring>

namespace {

void fitTo(const PixelBuffer& buffer, PictureScale scale, ScaledPicture& picture) {
    const int width = pixelsShowing(scale, buffer.w);
    const int height = pixelsShowing(scale, buffer.h);
    // While scale and size match, the column table and the memory still hold; the pixels are
    // overwritten anyway.
    if (picture.scale == scale && picture.width == width && picture.height == height) {
        return;
    }
    picture.scale = scale;
    picture.width = width;
    picture.height = height;
    // Rounded up to a multiple of four: 5 pixels of 3 channels take 15 bytes, stored as 16.
    picture.rowBytes = (buffer.channels * width + 3) / 4 * 4;
    picture.rgb.assign(static_cast<std::size_t>(picture.rowBytes) * height, 0);
    picture.sourceColumns.resize(width);
    for (int x = 0; x < width; ++x) {
        picture.sourceColumns[x] = cellAtPixel(scale, x);
    }
}

}  // namespace

void scalePicture(const PixelBuffer& buffer, PictureScale scale, ScaledPicture& picture) {
    fitTo(buffer, scale, picture);
    const int channels = buffer.channels;
    for (int y = 0; y < picture.height;) {
        // One row of the picture made from the buffer's row, then copied to the rest of the
        // picture's rows that show it.
        const int row = cellAtPixel(scale, y);
        const std::uint8_t* source = buffer.data.get() + std::size_t{1} * row * buffer.w * channels;
        std::uint8_t* first = picture.rgb.data() + std::size_t{1} * y * picture.rowBytes;
        for (int x = 0; x < picture.width; ++x) {
            std::memcpy(first + x * channels, source + picture.sourceColumns[x] * channels,
                        channels);
        }
        // At 5 pixels to 2 cells, rows 0 and 1 show cell 0, and rows 2 to 4 cell 1.
        int next = y + 1;
        for (; next < picture.height && cellAtPixel(scale, next) == row; ++next) {
            std::memcpy(picture.rgb.data() + std::size_t{1} * next * picture.rowBytes, first,
                        picture.rowBytes);
        }
        y = next;
    }
}
