#pragma once
// The column generator: the MT19937 stream in 32-bit words, the same outputs as std::mt19937
// (whose words are 64 bits wide in libstdc++). It makes its words 624 at a time, with vector
// instructions where the CPU has them, and hands them out one by one or as a run to read.

#include <array>
#include <cstdint>

#include "sim/mt19937.h"
#include "sim/vector_targets.h"

struct ColumnGenerator {
    static constexpr int stateSize = mt19937::stateSize;
    // The longest run of words that upcomingWords shows at once.
    static constexpr int longestRun = 2 * stateSize;
    // Room after the state for copies of its first words, and after the words for the vector
    // loops to read a whole vector past the last word they need.
    static constexpr int vectorSlack = widestVector;

    // Default state: seed 5489, as std::mt19937.
    explicit ColumnGenerator(std::uint32_t seed = mt19937::defaultSeed);

    // The next word.
    std::uint32_t operator()();

    // The same words to come, whatever the generator did to make them.
    friend bool operator==(const ColumnGenerator& a, const ColumnGenerator& b);

    // The state as last twisted, then copies of its first words (see the twist).
    alignas(64) std::array<std::uint32_t, stateSize + vectorSlack> state{};
    // Tempered words: those from `next` up to `end` are still to come. Fewer than a run's
    // leftovers, and the blocks made to complete the run, fit.
    alignas(64) std::array<std::uint32_t, longestRun + stateSize + vectorSlack> words{};
    int next = 0;
    int end = 0;
};

// The generator behind every row's column order; nothing else draws from it.
extern ColumnGenerator columnGenerator;

// The next `count` words (at most ColumnGenerator::longestRun), in a row in memory, without
// taking them. The memory holds at least ColumnGenerator::vectorSlack readable words more.
const std::uint32_t* upcomingWords(ColumnGenerator& generator, int count);

// Takes `count` words that upcomingWords has just shown.
void takeWords(ColumnGenerator& generator, int count);

// The vector loop behind the words: one MT19937 twist of the stateSize words of `state` in
// place, and the tempered new words written to `out`. The twist uses the widestVector words
// after the state for copies of new words.
void twistAndTemperBlock(std::uint32_t* state, std::uint32_t* out);
