#include "sim/world.h"

std::vector<WorldColumn> world;

namespace {

struct Cell {
    std::int32_t x, y;
};

// A flat bar in row 50, right below the first sand pour cell, and a cup open at the top.
constexpr std::array<Cell, 14> initialStone = {{
    {28, 50},
    {29, 50},
    {30, 50},
    {31, 50},
    {32, 50},
    {58, 48},
    {58, 49},
    {58, 50},
    {59, 50},
    {60, 50},
    {61, 50},
    {62, 50},
    {62, 49},
    {62, 48},
}};

}  // namespace

void initGame() {
    world = std::vector<WorldColumn>(worldWidth, WorldColumn{});
    for (const Cell& cell : initialStone) {
        world[cell.x][cell.y] = Stone;
    }
}
