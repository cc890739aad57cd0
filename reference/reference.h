#pragma once
// Plain reference versions of the sweep and of frame composition, written the obvious way,
// for the tests to check the program against and for the benchmark to measure it by.

#include <random>

#include "render/pixel_buffer.h"

// One sweep: a fresh vector per row shuffled with std::uniform_int_distribution over
// `generator`, and rand for the tie-breaks.
void referenceSweep(std::mt19937& generator);

// The background, then every cell through setPixel with a colour chosen by a switch, then
// the program's own help line.
void referenceCompose(PixelBuffer& buffer);
