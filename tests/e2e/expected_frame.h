#pragma once
// What the program should show, built from the world with the program's own composition.

#include <cstdint>
#include <vector>

#include "render/pixel_buffer.h"

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;

// The buffer scaled up four times into screen-sized RGB bytes.
std::vector<std::uint8_t> zoomedFourTimes(const PixelBuffer& buffer);

// The screen as it should look right after start-up.
std::vector<std::uint8_t> initialScreen();
