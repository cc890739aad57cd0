#pragma once
// The particle sweep: once per frame, rows from the bottom up, each row in a random column
// order, Sand and Water move by at most one row down.

#include "sim/column_generator.h"
#include "sim/column_order.h"
#include "sim/sweep_rules.h"
#include "sim/swept_cells.h"
#include "sim/world.h"

// One sweep of the whole world: shuffled columns and rand for the tie-breaks.
void sweepWorld();

// Sweeps one row in the given column order. `leftWins()` settles each tie between a
// left-hand and a right-hand move; sweepWorld answers it with bit 0 of one rand value.
template <class LeftWins>
void sweepRow(const ColumnOrder& order, std::int32_t y, LeftWins&& leftWins) {
    for (const std::int32_t x : order) {
        const Material code = world[x][y];
        if (isParticle(code)) {
            moveParticle(x, y, code, leftWins);
        }
    }
}
