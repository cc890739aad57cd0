#pragma once
// How many cells of each row hold a particle, and how many of those may move, counted a
// vector of rows at a time.

#include <array>
#include <cstdint>

#include "sim/world.h"

using RowCounts = std::array<std::int32_t, worldHeight>;

// For each swept row, how many of its swept columns hold a material that isParticle says
// moves; 0 for the bottom row, which is never swept.
void countParticlesByRow(RowCounts& counts);

// For each row from `first` to `last` (swept rows), how many of its particles mayMove says
// may move in the world as it is now. The other rows' counts are left as they are.
void countMovableByRow(std::int32_t first, std::int32_t last, RowCounts& counts);

// movableByTargetMasks is the movable count by the lookup it takes for more materials than one
// table holds every pair of codes of, which the tests run whatever the number of materials.
enum class CellCount { particles, movable, movableByTargetMasks };

// The vector loop behind both counts: for each row from `first` to `last` of the swept rows,
// how many of its swept cells hold a particle (CellCount::particles) or one that mayMove says
// may move (the other two). Only those rows' entries of `counts` are written.
void sumSweptRows(CellCount what, std::int32_t first, std::int32_t last, std::int32_t* counts);

// The same counts cell by cell: the definition the vector counts follow.
void countParticlesOneByOne(RowCounts& counts);
void countMovableOneByOne(std::int32_t first, std::int32_t last, RowCounts& counts);
