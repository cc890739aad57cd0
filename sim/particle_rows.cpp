/*
 * Makes each count in two ways: through the vector loop of sumSweptRows, or cell by cell from
 * isParticle and mayMove.
 */
#include "sim/particle_rows.h"

#include "sim/sweep_rules.h"
#include "sim/swept_cells.h"

void countParticlesByRow(RowCounts& counts) {
    // sumSweptRows writes only the rows it is given, so the rows below lastSweptRow get their 0
    // here.
    counts.fill(0);
    sumSweptRows(CellCount::particles, 0, lastSweptRow, counts.data());
}

void countMovableByRow(std::int32_t first, std::int32_t last, RowCounts& counts) {
    if (first <= last) {
        sumSweptRows(CellCount::movable, first, last, counts.data());
    }
}

void countParticlesOneByOne(RowCounts& counts) {
    counts.fill(0);
    for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
        for (std::int32_t y = 0; y <= lastSweptRow; ++y) {
            counts[y] += isParticle(world[x][y]) ? 1 : 0;
        }
    }
}

void countMovableOneByOne(std::int32_t first, std::int32_t last, RowCounts& counts) {
    for (std::int32_t y = first; y <= last; ++y) {
        // Cleared row by row, not with a fill, which would wipe the counts outside the range.
        counts[y] = 0;
        for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
            const Material code = world[x][y];
            counts[y] += isParticle(code) && mayMove(x, y, code) ? 1 : 0;
        }
    }
}
