#pragma once
// How the world is shown: world cell (x, y) covers the zoom by zoom window pixels from
// (zoom x, zoom y), counted from the top-left corner of the window.

#include <cstdint>

#include "sim/world.h"

constexpr std::int32_t zoom = 4;

// The size of window the program asks for: the whole world at that zoom, 1920 by 1080.
constexpr std::int32_t windowWidth = worldWidth * zoom;
constexpr std::int32_t windowHeight = worldHeight * zoom;
