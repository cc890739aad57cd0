#pragma once
// The cells the sweep visits: every row but the bottom one, and in each every column but the
// two outermost ones on either side, as the constants below say.

#include <array>
#include <cstdint>

#include "sim/world.h"

constexpr std::int32_t firstSweptColumn = 2;
constexpr std::int32_t lastSweptColumn = worldWidth - 3;
constexpr std::int32_t sweptColumnCount = lastSweptColumn - firstSweptColumn + 1;
constexpr std::int32_t lastSweptRow = worldHeight - 2;

// One row's columns in the order they are visited.
using ColumnOrder = std::array<std::int32_t, sweptColumnCount>;
