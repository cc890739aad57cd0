#include "sim/column_generator.h"

#include <cstring>

ColumnGenerator columnGenerator;

namespace {

constexpr int stateSize = ColumnGenerator::stateSize;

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

ColumnGenerator::ColumnGenerator(std::uint32_t seed) {
    state[0] = seed;
    for (int i = 1; i < stateSize; ++i) {
        state[i] = mt19937::seedMultiplier * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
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
