#pragma once
// How many cells of each row the sweep would find holding a particle.

#include <array>
#include <cstdint>

#include "sim/world.h"

using RowCounts = std::array<std::int32_t, worldHeight>;

// For each swept row, how many of its swept columns hold a material that isParticle says
// moves; 0 for the bottom row, which is never swept.
void countParticlesByRow(RowCounts& counts);
