#include "app/tools.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "app/scale/view.h"

namespace {

constexpr double cellsPerWindowPixel = 1.0 / zoom;
constexpr int brushReach = 2;  // cells on each side of the centre
constexpr int rainRow = 1;

bool insideWorld(std::int64_t x, std::int64_t y) {
    return x >= 0 && x < worldWidth && y >= 0 && y < worldHeight;
}

}  // namespace

int cursorToCell(double windowPixel) {
    // A cursor far outside the window must not overflow the conversion to int.
    const double cell =
        std::clamp(windowPixel * cellsPerWindowPixel, double{INT_MIN}, double{INT_MAX});
    return static_cast<int>(cell);
}

void paintBrush(CursorPosition cursor) {
    // 64 bits, so that the square around a centre at the edge of int's range stays defined.
    const std::int64_t centreX = cursorToCell(cursor.x);
    const std::int64_t centreY = cursorToCell(cursor.y);
    for (std::int64_t x = centreX - brushReach; x <= centreX + brushReach; ++x) {
        for (std::int64_t y = centreY - brushReach; y <= centreY + brushReach; ++y) {
            if (insideWorld(x, y)) {
                world[x][y] = currTool;
            }
        }
    }
}

void pourSand() {
    world[30][30] = Sand;
    world[80][10] = Sand;
}

void rainWater() {
    world[std::rand() % worldWidth][rainRow] = Water;
}
