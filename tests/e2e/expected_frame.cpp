/*
 * Builds the pictures that tests compare screens with, and describes where two differ. The first
 * frame is drawn in the test's own process into a buffer of one pixel a cell, then enlarged in
 * whole blocks without smoothing, so that a comparison can be exact.
 */
#include "expected_frame.h"

#include <algorithm>
#include <sstream>

#include "render/compose.h"
#include "sim/world.h"

Screenshot zoomedPicture(const PixelBuffer& buffer) {
    Screenshot picture{buffer.w * zoom, buffer.h * zoom, {}};
    picture.rgb.resize(3 * static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Integer division gives every pixel of a block the same source: at a zoom of 4,
            // columns 0 to 3 read cell 0 and column 4 reads cell 1.
            const std::uint8_t* pixel = &buffer.data[buffer.byteIndex(x / zoom, y / zoom)];
            std::copy_n(pixel, 3,
                        &picture.rgb[3 * (static_cast<std::size_t>(y) * picture.width + x)]);
        }
    }
    return picture;
}

Screenshot scaledBy(const Screenshot& picture, int factor) {
    Screenshot scaled{picture.width * factor, picture.height * factor, {}};
    scaled.rgb.reserve(3 * static_cast<std::size_t>(scaled.width) * scaled.height);
    for (int y = 0; y < scaled.height; ++y) {
        for (int x = 0; x < scaled.width; ++x) {
            // At factor 2, pixel (5, 3) takes the colour of (2, 1).
            const Colour colour = picture.at(x / factor, y / factor);
            scaled.rgb.insert(scaled.rgb.end(), {colour.red, colour.green, colour.blue});
        }
    }
    return scaled;
}

Screenshot initialPicture() {
    // The world has to be set up before drawGame, which is given only the buffer to fill.
    initGame();
    PixelBuffer buffer(worldWidth, worldHeight, rgbChannels);
    drawGame(buffer);
    return zoomedPicture(buffer);
}

std::string differences(const Screenshot& screen, const Screenshot& picture) {
    std::size_t differing = 0;
    std::ostringstream first;
    // Pictures of unequal size are compared over their shared area alone, so a difference in size
    // is not reported.
    for (int y = 0; y < std::min(screen.height, picture.height); ++y) {
        for (int x = 0; x < std::min(screen.width, picture.width); ++x) {
            // The count goes up only where colours differ, and its old value of 0 marks the first
            // such pixel, row by row from the top.
            if (screen.at(x, y) != picture.at(x, y) && differing++ == 0) {
                first << " first at (" << x << ", " << y << "): " << screen.at(x, y)
                      << " instead of " << picture.at(x, y);
            }
        }
    }
    if (differing == 0) {
        return "";
    }
    std::ostringstream out;
    out << differing << " pixels differ;" << first.str();
    return out.str();
}
