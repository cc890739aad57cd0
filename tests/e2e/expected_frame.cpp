#include "expected_frame.h"

#include <algorithm>

#include "render/compose.h"
#include "sim/world.h"

std::vector<std::uint8_t> zoomedFourTimes(const PixelBuffer& buffer) {
    std::vector<std::uint8_t> screen(3 * screenWidth * screenHeight);
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            const std::uint8_t* pixel = &buffer.data[3 * (x / 4 + (y / 4) * buffer.w)];
            std::copy_n(pixel, 3, &screen[3 * (x + y * screenWidth)]);
        }
    }
    return screen;
}

std::vector<std::uint8_t> initialScreen() {
    initGame();
    PixelBuffer buffer(worldWidth, worldHeight, 3);
    drawGame(buffer);
    return zoomedFourTimes(buffer);
}
