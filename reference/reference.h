#pragma once
// Plain reference versions of the sweep and of frame composition, written the obvious way,
// for the tests to check the program against and for the benchmark to measure it by.

#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "render/pixel_buffer.h"
#include "sim/world.h"

// The column order of one row: the columns 2 to width - 3, shuffled forward with
// std::uniform_int_distribution over `generator`.
template <class Generator>
std::vector<int> referenceColumnOrder(Generator& generator) {
    std::vector<int> columns(worldWidth - 4);
    std::iota(columns.begin(), columns.end(), 2);
    const int last = static_cast<int>(columns.size()) - 1;
    for (int i = 0; i < last; ++i) {
        std::uniform_int_distribution<int> draw(0, last - i);
        const int k = draw(generator);
        if (k != 0) {
            std::swap(columns[i], columns[i + k]);
        }
    }
    return columns;
}

// One sweep: a fresh column order per row, and rand for the tie-breaks.
void referenceSweep(std::mt19937& generator);

// The background, then every cell through setPixel with a colour chosen by a switch, then
// the program's own help line.
void referenceCompose(PixelBuffer& buffer);
