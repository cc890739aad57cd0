#include "sim/column_generator.h"

#include <cstring>

#include "sim/simd_level.h"
#include "sim/x86_intrinsics.h"

ColumnGenerator columnGenerator;

namespace {

constexpr int stateSize = ColumnGenerator::stateSize;
constexpr int shiftSize = 397;                        // the twist's middle word is this far on
constexpr int lastUnwrapped = stateSize - shiftSize;  // from here the middle word wraps around
constexpr std::uint32_t upperBit = 0x80000000u;
constexpr std::uint32_t lowerBits = 0x7fffffffu;
constexpr std::uint32_t twistMatrix = 0x9908b0dfu;
constexpr std::uint32_t temperB = 0x9d2c5680u;
constexpr std::uint32_t temperC = 0xefc60000u;

std::uint32_t twisted(std::uint32_t word, std::uint32_t next, std::uint32_t middle) {
    const std::uint32_t y = (word & upperBit) | (next & lowerBits);
    return middle ^ (y >> 1) ^ (twistMatrix & (0u - (y & 1)));  // the matrix where y is odd
}

std::uint32_t tempered(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & temperB;
    y ^= (y << 15) & temperC;
    return y ^ (y >> 18);
}

// The portable twist and tempering, word by word: the definition the vector forms follow.
// Word i needs the old words i + 1 and i + 397, wrapping around the state to new words.
void twistAndTemperScalar(std::uint32_t* state, std::uint32_t* out) {
    for (int i = 0; i < stateSize; ++i) {
        const int next = i + 1 < stateSize ? i + 1 : 0;
        const int middle = i < lastUnwrapped ? i + shiftSize : i - lastUnwrapped;
        state[i] = twisted(state[i], state[next], state[middle]);
        out[i] = tempered(state[i]);
    }
}

#if GRAINBOX_X86_SIMD

// The vector twists run in place, a vector of words at a time. Word i needs the old words
// i + 1 and i + 397; from i = 227 on the latter wraps around to the new word i - 227, which an
// earlier vector has written. The one vector that straddles 227, and the last vector's word
// i + 1 = 624, read past the state: the twist keeps copies of the new first words there.

[[gnu::target("avx2")]] __m256i loadAvx2(const std::uint32_t* words) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
}

// Tempering, eight words at a time.
[[gnu::target("avx2")]] __m256i temperAvx2(__m256i y) {
    y = _mm256_xor_si256(y, _mm256_srli_epi32(y, 11));
    y = _mm256_xor_si256(y, _mm256_and_si256(_mm256_slli_epi32(y, 7), _mm256_set1_epi32(temperB)));
    y = _mm256_xor_si256(y, _mm256_and_si256(_mm256_slli_epi32(y, 15), _mm256_set1_epi32(temperC)));
    return _mm256_xor_si256(y, _mm256_srli_epi32(y, 18));
}

// Eight words a step; the matrix goes in through a mask of the lanes where y is odd.
[[gnu::target("avx2")]] void twistAndTemperAvx2(std::uint32_t* state, std::uint32_t* out) {
    constexpr int lanes = 8;
    static_assert(stateSize % lanes == 0 && lanes <= ColumnGenerator::vectorSlack);
    const __m256i upper = _mm256_set1_epi32(static_cast<int>(upperBit));
    const __m256i lower = _mm256_set1_epi32(lowerBits);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i matrix = _mm256_set1_epi32(static_cast<int>(twistMatrix));
    for (int i = 0; i < stateSize; i += lanes) {
        const __m256i y = _mm256_or_si256(_mm256_and_si256(loadAvx2(state + i), upper),
                                          _mm256_and_si256(loadAvx2(state + i + 1), lower));
        const __m256i odd = _mm256_cmpeq_epi32(_mm256_and_si256(y, one), one);
        const __m256i middle =
            loadAvx2(state + (i < lastUnwrapped ? i + shiftSize : i - lastUnwrapped));
        const __m256i twisted = _mm256_xor_si256(
            middle, _mm256_xor_si256(_mm256_srli_epi32(y, 1), _mm256_and_si256(odd, matrix)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(state + i), twisted);
        if (i == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(state + stateSize), twisted);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), temperAvx2(twisted));
    }
}

// Tempering, sixteen words at a time; each y ^ (shifted & mask) is one ternary-logic step.
[[gnu::target("avx512f")]] __m512i temperAvx512(__m512i y) {
    constexpr int xorWithAnd = 0x78;  // ternary logic: a ^ (b & c), bit by bit
    y = _mm512_xor_si512(y, _mm512_srli_epi32(y, 11));
    y = _mm512_ternarylogic_epi32(y, _mm512_slli_epi32(y, 7), _mm512_set1_epi32(temperB),
                                  xorWithAnd);
    y = _mm512_ternarylogic_epi32(y, _mm512_slli_epi32(y, 15), _mm512_set1_epi32(temperC),
                                  xorWithAnd);
    return _mm512_xor_si512(y, _mm512_srli_epi32(y, 18));
}

// Sixteen words a step; y's upper bit and lower bits are picked in one bitwise select, and
// the matrix is xored in only in the lanes of a mask register where y is odd.
[[gnu::target("avx512f")]] void twistAndTemperAvx512(std::uint32_t* state, std::uint32_t* out) {
    constexpr int lanes = 16;
    static_assert(stateSize % lanes == 0 && lanes <= ColumnGenerator::vectorSlack);
    const __m512i upper = _mm512_set1_epi32(static_cast<int>(upperBit));
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i matrix = _mm512_set1_epi32(static_cast<int>(twistMatrix));
    constexpr int bitwiseSelect = 0xca;  // ternary logic: a ? b : c, bit by bit
    for (int i = 0; i < stateSize; i += lanes) {
        const __m512i y = _mm512_ternarylogic_epi32(
            upper, _mm512_loadu_si512(state + i), _mm512_loadu_si512(state + i + 1), bitwiseSelect);
        const __mmask16 odd = _mm512_test_epi32_mask(y, one);
        const __m512i middle =
            _mm512_loadu_si512(state + (i < lastUnwrapped ? i + shiftSize : i - lastUnwrapped));
        const __m512i shifted = _mm512_xor_si512(middle, _mm512_srli_epi32(y, 1));
        const __m512i twisted = _mm512_mask_xor_epi32(shifted, odd, shifted, matrix);
        _mm512_storeu_si512(state + i, twisted);
        if (i == 0) {
            _mm512_storeu_si512(state + stateSize, twisted);
        }
        _mm512_storeu_si512(out + i, temperAvx512(twisted));
    }
}

#endif

void twistAndTemper(std::uint32_t* state, std::uint32_t* out) {
    switch (activeSimdLevel()) {
#if GRAINBOX_X86_SIMD
        case SimdLevel::avx512:
            twistAndTemperAvx512(state, out);
            return;
        case SimdLevel::avx2:
            twistAndTemperAvx2(state, out);
            return;
#endif
        default:
            twistAndTemperScalar(state, out);
            return;
    }
}

// Moves the words still to come to the front and appends a fresh block after them.
void refill(ColumnGenerator& generator) {
    std::uint32_t* words = generator.words.data();
    const int leftover = generator.end - generator.next;
    std::memmove(words, words + generator.next, leftover * sizeof(std::uint32_t));
    twistAndTemper(generator.state.data(), words + leftover);
    generator.next = 0;
    generator.end = leftover + stateSize;
}

}  // namespace

ColumnGenerator::ColumnGenerator(std::uint32_t seed) {
    state[0] = seed;
    for (int i = 1; i < stateSize; ++i) {
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    }
}

std::uint32_t ColumnGenerator::operator()() {
    if (next == end) {
        refill(*this);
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
        refill(generator);
    }
    return generator.words.data() + generator.next;
}

void takeWords(ColumnGenerator& generator, int count) {
    generator.next += count;
}
