#pragma once
// Plain reference versions of the sweep and of frame composition, written the obvious way,
// for the tests to check the program against and for the benchmark to measure it by.

#include <cstdint>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "render/pixel_buffer.h"
#include "sim/world.h"

// A draw from 0 to `last`, exactly uniform over a generator of 32-bit words: the high word of
// word x range, the word thrown away while the low word falls below 2^32 mod range, which
// would bias the draw. Written out here, since each C++ library's uniform_int_distribution
// draws by an algorithm of its own.
template <class Generator>
int drawUpTo(Generator& generator, int last) {
    const std::uint64_t range = static_cast<std::uint64_t>(last) + 1;
    const std::uint64_t biased = (std::uint64_t{1} << 32) % range;
    while (true) {
        const std::uint64_t product = static_cast<std::uint32_t>(generator()) * range;
        if (product % (std::uint64_t{1} << 32) >= biased) {
            return static_cast<int>(product >> 32);
        }
    }
}

// The column order of one row: the columns 2 to width - 3, shuffled forward with drawUpTo
// over `generator`.
template <class Generator>
std::vector<int> referenceColumnOrder(Generator& generator) {
    std::vector<int> columns(worldWidth - 4);
    std::iota(columns.begin(), columns.end(), 2);
    const int last = static_cast<int>(columns.size()) - 1;
    for (int i = 0; i < last; ++i) {
        const int k = drawUpTo(generator, last - i);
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
