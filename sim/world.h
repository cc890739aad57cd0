#pragma once
// The world grid: 480 columns by 270 rows of material codes.

#include <array>
#include <cstdint>
#include <vector>

// The code of one cell. The world only ever stores these values.
enum Material : std::int32_t { Air = 0, Stone = 1, Water = 2, Sand = 3 };
constexpr std::int32_t materialCount = 4;
static_assert(materialCount <= 8,
              "the vector counts (sim/particle_rows_kernels.cpp) hold the codes that a particle "
              "may move into as one byte, one bit per code");

constexpr std::int32_t worldWidth = 480;
constexpr std::int32_t worldHeight = 270;

using WorldColumn = std::array<Material, worldHeight>;

// Indexed column first, world[x][y], with y growing downward. Empty until initGame,
// then exactly worldWidth columns for good. Access is unchecked: every writer keeps
// its indexes inside the grid.
extern std::vector<WorldColumn> world;

// Builds the world afresh: all Air, plus the initial stone bar and cup.
void initGame();

// Exchanges the codes of cells (x1, y1) and (x2, y2).
inline void swap(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const Material remembered = world[x2][y2];
    world[x2][y2] = world[x1][y1];
    world[x1][y1] = remembered;
}
