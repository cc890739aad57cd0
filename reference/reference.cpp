/*
 * Moves sand and water by plain tests of neighbouring cells, and paints the world cell by cell. A
 * sweep hands each grain to the move for its material, which tries straight down, then the
 * diagonals and, for water, the sides. The order of these tests and of the random draws is part of
 * the result.
 */
#include "reference.h"

#include <cstdlib>
#include <vector>

#include "render/compose.h"
#include "sim/world.h"

namespace {

// Called only to break a tie: one draw more or fewer would shift every later tie-break.
bool randSaysLeft() {
    return std::rand() % 2 == 1;
}

bool isAir(int x, int y) {
    return world[x][y] == Air;
}
bool isAirOrWater(int x, int y) {
    return world[x][y] == Air || world[x][y] == Water;
}

void moveSand(int x, int y) {
    if (isAirOrWater(x, y + 1)) {
        swap(x, y, x, y + 1);
    } else if (isAirOrWater(x - 1, y + 1) && isAirOrWater(x + 1, y + 1)) {
        swap(x, y, randSaysLeft() ? x - 1 : x + 1, y + 1);
    } else if (isAirOrWater(x - 1, y + 1)) {
        swap(x, y, x - 1, y + 1);
    } else if (isAirOrWater(x + 1, y + 1)) {
        swap(x, y, x + 1, y + 1);
    }
}

void moveWater(int x, int y) {
    if (isAir(x, y + 1)) {
        swap(x, y, x, y + 1);
    } else if (isAir(x - 1, y + 1) && isAir(x + 1, y + 1)) {
        swap(x, y, randSaysLeft() ? x - 1 : x + 1, y + 1);
    } else if (isAir(x - 1, y + 1)) {
        swap(x, y, x - 1, y + 1);
    } else if (isAir(x + 1, y + 1)) {
        swap(x, y, x + 1, y + 1);
    } else if (isAir(x - 1, y) && isAir(x + 1, y)) {
        // With both sides open, water heads for the one with two free cells; rand decides when
        // both or neither have them.
        if (isAir(x - 2, y) && !isAir(x + 2, y)) {
            swap(x, y, x - 1, y);
        } else if (!isAir(x - 2, y) && isAir(x + 2, y)) {
            swap(x, y, x + 1, y);
        } else {
            swap(x, y, randSaysLeft() ? x - 1 : x + 1, y);
        }
    } else if (isAir(x - 1, y)) {
        swap(x, y, x - 1, y);
    } else if (isAir(x + 1, y)) {
        swap(x, y, x + 1, y);
    }
}

}  // namespace

void referenceSweep(std::mt19937& generator) {
    // The bottom row has nothing below it to test. Going upwards, a grain that drops lands in a
    // row already done, so it falls one row a sweep.
    for (int y = worldHeight - 2; y >= 0; --y) {
        for (int x : referenceColumnOrder(generator)) {
            if (world[x][y] == Sand) {
                moveSand(x, y);
            } else if (world[x][y] == Water) {
                moveWater(x, y);
            }
        }
    }
}

void referenceCompose(PixelBuffer& buffer) {
    const int n = buffer.w * buffer.h * buffer.channels;
    for (int i = 0; i < n; ++i) {
        buffer.data[i] = 50;
    }
    for (int y = 0; y < worldHeight; ++y) {
        for (int x = 0; x < worldWidth; ++x) {
            // Stays black for Air and for codes that are no material.
            Colour colour = {0, 0, 0};
            switch (world[x][y]) {
                case Stone:
                    colour = {120, 120, 120};
                    break;
                case Water:
                    colour = {0, 0, 200};
                    break;
                case Sand:
                    colour = {230, 200, 200};
                    break;
                default:
                    break;
            }
            buffer.setPixel(x, y, colour);
        }
    }
    // Comes last, or the cells would paint over the text.
    drawHelpLine(buffer);
}
