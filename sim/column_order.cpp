#include "sim/column_order.h"

#include <numeric>
#include <utility>

#include "sim/simd_level.h"
#include "sim/x86_intrinsics.h"

namespace {

constexpr int paddedDraws = std::tuple_size_v<SwapOffsets>;
static_assert(paddedDraws % 16 == 0 && paddedDraws - drawsPerRow <= ColumnGenerator::vectorSlack);

// Draw i is over the 476 - i values 0 to 475 - i. The padding draws, over one value, always
// give 0 and are never thrown away.
alignas(64) constexpr std::array<std::uint32_t, paddedDraws> drawRanges = [] {
    std::array<std::uint32_t, paddedDraws> ranges{};
    for (int i = 0; i < paddedDraws; ++i) {
        ranges[i] = i < drawsPerRow ? sweptColumnCount - i : 1;
    }
    return ranges;
}();

// Outputs whose low product word falls below 2^32 mod range would bias the draw and are
// thrown away.
alignas(64) constexpr std::array<std::uint32_t, paddedDraws> rejectionThresholds = [] {
    std::array<std::uint32_t, paddedDraws> thresholds{};
    for (int i = 0; i < paddedDraws; ++i) {
        thresholds[i] = (0u - drawRanges[i]) % drawRanges[i];
    }
    return thresholds;
}();

// Lemire's multiply-shift: the high word of output x range, unbiased by rejection.
std::uint32_t drawBelow(int draw, ColumnGenerator& generator) {
    const std::uint32_t range = drawRanges[draw];
    std::uint64_t product = std::uint64_t{generator()} * range;
    while (static_cast<std::uint32_t>(product) < rejectionThresholds[draw]) {
        product = std::uint64_t{generator()} * range;
    }
    return static_cast<std::uint32_t>(product >> 32);
}

#if GRAINBOX_X86_SIMD

// The vector forms take the row's next 475 outputs as if none were thrown away, which is
// almost always so (about one row in 79,000 has a rejection). They multiply all of them by
// their ranges at once and report whether any draw must be thrown away; the caller then
// makes the whole row again one output at a time.

[[gnu::target("avx2")]] __m256i loadAvx2(const std::uint32_t* words) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
}

// All lanes set where the low product word x * range is at least the threshold. AVX2 has no
// unsigned compare: max(low, threshold) equals low exactly then.
[[gnu::target("avx2")]] __m256i acceptedAvx2(__m256i words, __m256i ranges, int draw) {
    const __m256i low = _mm256_mullo_epi32(words, ranges);
    return _mm256_cmpeq_epi32(_mm256_max_epu32(low, loadAvx2(&rejectionThresholds[draw])), low);
}

// The high words of the eight 64-bit products: _mm256_mul_epu32 multiplies the even lanes
// only, so the odd lanes are shifted down into even places for a second multiply.
[[gnu::target("avx2")]] __m256i highProductsAvx2(__m256i words, __m256i ranges) {
    const __m256i even = _mm256_mul_epu32(words, ranges);
    const __m256i odd =
        _mm256_mul_epu32(_mm256_srli_epi64(words, 32), _mm256_srli_epi64(ranges, 32));
    return _mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0b10101010);
}

// The row's draws, eight at a time; false if any output would be thrown away.
[[gnu::target("avx2")]] bool drawWithoutRejectionAvx2(const std::uint32_t* words,
                                                      SwapOffsets& offsets) {
    __m256i accepted = _mm256_set1_epi32(-1);
    for (int i = 0; i < paddedDraws; i += 8) {
        const __m256i chunk = loadAvx2(words + i);
        const __m256i ranges = loadAvx2(&drawRanges[i]);
        accepted = _mm256_and_si256(accepted, acceptedAvx2(chunk, ranges, i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&offsets[i]),
                            highProductsAvx2(chunk, ranges));
    }
    return _mm256_testc_si256(accepted, _mm256_set1_epi32(-1)) != 0;
}

// Whether the row's draws would take exactly its next 475 outputs.
[[gnu::target("avx2")]] bool noneRejectedAvx2(const std::uint32_t* words) {
    __m256i accepted = _mm256_set1_epi32(-1);
    for (int i = 0; i < paddedDraws; i += 8) {
        accepted = _mm256_and_si256(accepted,
                                    acceptedAvx2(loadAvx2(words + i), loadAvx2(&drawRanges[i]), i));
    }
    return _mm256_testc_si256(accepted, _mm256_set1_epi32(-1)) != 0;
}

// Lanes whose low product word x * range falls below the threshold.
[[gnu::target("avx512f")]] __mmask16 rejectedAvx512(__m512i words, __m512i ranges, int draw) {
    return _mm512_cmplt_epu32_mask(_mm512_mullo_epi32(words, ranges),
                                   _mm512_load_si512(&rejectionThresholds[draw]));
}

// As highProductsAvx2, sixteen lanes at a time.
[[gnu::target("avx512f")]] __m512i highProductsAvx512(__m512i words, __m512i ranges) {
    const __m512i even = _mm512_mul_epu32(words, ranges);
    const __m512i odd =
        _mm512_mul_epu32(_mm512_srli_epi64(words, 32), _mm512_srli_epi64(ranges, 32));
    return _mm512_mask_blend_epi32(0xaaaa, _mm512_srli_epi64(even, 32), odd);
}

// As the AVX2 forms, sixteen draws at a time, the rejections gathered in a mask register.
[[gnu::target("avx512f")]] bool drawWithoutRejectionAvx512(const std::uint32_t* words,
                                                           SwapOffsets& offsets) {
    __mmask16 rejected = 0;
    for (int i = 0; i < paddedDraws; i += 16) {
        const __m512i chunk = _mm512_loadu_si512(words + i);
        const __m512i ranges = _mm512_load_si512(&drawRanges[i]);
        rejected |= rejectedAvx512(chunk, ranges, i);
        _mm512_storeu_si512(&offsets[i], highProductsAvx512(chunk, ranges));
    }
    return rejected == 0;
}

[[gnu::target("avx512f")]] bool noneRejectedAvx512(const std::uint32_t* words) {
    __mmask16 rejected = 0;
    for (int i = 0; i < paddedDraws; i += 16) {
        rejected |=
            rejectedAvx512(_mm512_loadu_si512(words + i), _mm512_load_si512(&drawRanges[i]), i);
    }
    return rejected == 0;
}

#endif

// The vector forms for the level in use; none at the scalar level, which makes every draw
// one output at a time, as the vector forms do again after a rejection.
using VectorDraws = bool (*)(const std::uint32_t* words, SwapOffsets& offsets);
using VectorSkip = bool (*)(const std::uint32_t* words);

VectorDraws vectorDraws() {
    switch (activeSimdLevel()) {
#if GRAINBOX_X86_SIMD
        case SimdLevel::avx512:
            return drawWithoutRejectionAvx512;
        case SimdLevel::avx2:
            return drawWithoutRejectionAvx2;
#endif
        default:
            return nullptr;
    }
}

VectorSkip vectorSkip() {
    switch (activeSimdLevel()) {
#if GRAINBOX_X86_SIMD
        case SimdLevel::avx512:
            return noneRejectedAvx512;
        case SimdLevel::avx2:
            return noneRejectedAvx2;
#endif
        default:
            return nullptr;
    }
}

}  // namespace

void drawSwapOffsets(ColumnGenerator& generator, SwapOffsets& offsets) {
    const VectorDraws draws = vectorDraws();
    if (draws != nullptr && draws(upcomingWords(generator, drawsPerRow), offsets)) {
        takeWords(generator, drawsPerRow);
        return;
    }
    for (int i = 0; i < drawsPerRow; ++i) {
        offsets[i] = drawBelow(i, generator);
    }
}

void skipColumnOrder(ColumnGenerator& generator) {
    const VectorSkip skip = vectorSkip();
    if (skip != nullptr && skip(upcomingWords(generator, drawsPerRow))) {
        takeWords(generator, drawsPerRow);
        return;
    }
    for (int i = 0; i < drawsPerRow; ++i) {
        drawBelow(i, generator);
    }
}

void orderBySwaps(const SwapOffsets& offsets, ColumnOrder& order) {
    std::iota(order.begin(), order.end(), firstSweptColumn);
    for (int i = 0; i < drawsPerRow; ++i) {
        std::swap(order[i], order[i + offsets[i]]);
    }
}

void shuffleColumns(ColumnOrder& order, ColumnGenerator& generator) {
    SwapOffsets offsets;
    drawSwapOffsets(generator, offsets);
    orderBySwaps(offsets, order);
}
