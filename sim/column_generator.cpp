#include "sim/column_generator.h"

#include <cstring>

ColumnGenerator columnGenerator;

namespace {

constexpr int stateSize = ColumnGenerator::stateSize;
constexpr int shiftSize = 397;                        // the twist's middle word is this far on
constexpr int lastUnwrapped = stateSize - shiftSize;  // from here the middle word wraps around

std::uint32_t twisted(std::uint32_t word, std::uint32_t next, std::uint32_t middle) {
    const std::uint32_t y = (word & 0x80000000u) | (next & 0x7fffffffu);
    return middle ^ (y >> 1) ^ (0x9908b0dfu & (0u - (y & 1)));  // the matrix where y is odd
}

std::uint32_t tempered(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
}

// Moves the words still to come to the front and appends fresh blocks after them until the
// run of `count` words is there.
void refill(ColumnGenerator& generator, int count) {
    std::uint32_t* words = generator.words.data();
    const int leftover = generator.end - generator.next;
    std::memmove(words, words + generator.next, leftover * sizeof(std::uint32_t));
    generator.next = 0;
    generator.end = leftover;
    while (generator.end < count) {
        twistAndTemperBlock(generator.state.data(), words + generator.end);
        generator.end += stateSize;
    }
}

}  // namespace

// Word i needs the old words i + 1 and i + 397, wrapping around the state to new words.
void twistAndTemperOneByOne(std::uint32_t* state, std::uint32_t* out) {
    for (int i = 0; i < stateSize; ++i) {
        const int next = i + 1 < stateSize ? i + 1 : 0;
        const int middle = i < lastUnwrapped ? i + shiftSize : i - lastUnwrapped;
        state[i] = twisted(state[i], state[next], state[middle]);
        out[i] = tempered(state[i]);
    }
}

ColumnGenerator::ColumnGenerator(std::uint32_t seed) {
    state[0] = seed;
    for (int i = 1; i < stateSize; ++i) {
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    }
}

std::uint32_t ColumnGenerator::operator()() {
    if (next == end) {
        refill(*this, 1);
    }
    return words[next++];
}

// 624 consecutive words fix all the words after them, so comparing that many compares the
// whole streams, however much each generator has made ahead.
bool operator==(const ColumnGenerator& a, const ColumnGenerator& b) {
    ColumnGenerator aheadA = a, aheadB = b;
    for (int i = 0; i < stateSize; ++i) {
        if (aheadA() != aheadB()) {
            return false;
        }
    }
    return true;
}

const std::uint32_t* upcomingWords(ColumnGenerator& generator, int count) {
    if (generator.end - generator.next < count) {
        refill(generator, count);
    }
    return generator.words.data() + generator.next;
}

void takeWords(ColumnGenerator& generator, int count) {
    generator.next += count;
}
