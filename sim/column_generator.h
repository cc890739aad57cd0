#pragma once
// The column generator: the MT19937 stream in 32-bit words, the same outputs as std::mt19937
// (whose words are 64 bits wide in libstdc++). It makes its words 624 at a time, with vector
// instructions where the CPU has them, and hands them out one by one or as a run to read.

#include <array>
#include <cstdint>

struct ColumnGenerator {
    static constexpr int stateSize = 624;
    // Room after the state for copies of its first words, and after the words for the vector
    // loops to read a whole vector past the last word they need.
    static constexpr int vectorSlack = 16;

    // Default state: seed 5489, as std::mt19937.
    explicit ColumnGenerator(std::uint32_t seed = 5489);

    // The next word.
    std::uint32_t operator()();

    // The same words to come, whatever the generator did to make them.
    friend bool operator==(const ColumnGenerator& a, const ColumnGenerator& b);

    // The state as last twisted, then copies of its first words (see the twist).
    alignas(64) std::array<std::uint32_t, stateSize + vectorSlack> state{};
    // Tempered words: those from `next` up to `end` are still to come. Up to one block's
    // leftovers fit before a fresh block.
    alignas(64) std::array<std::uint32_t, 2 * stateSize + vectorSlack> words{};
    int next = 0;
    int end = 0;
};

// The generator behind every row's column order; nothing else draws from it.
extern ColumnGenerator columnGenerator;

// The next `count` words (at most stateSize), in a row in memory, without taking them. The
// memory holds at least ColumnGenerator::vectorSlack readable words more.
const std::uint32_t* upcomingWords(ColumnGenerator& generator, int count);

// Takes `count` words that upcomingWords has just shown.
void takeWords(ColumnGenerator& generator, int count);
