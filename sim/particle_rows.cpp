#include "sim/particle_rows.h"

#include "sim/simd_level.h"
#include "sim/sweep_rules.h"
#include "sim/swept_cells.h"
#include "sim/x86_intrinsics.h"

namespace {

constexpr int sweptRowCount = lastSweptRow + 1;

void countScalar(RowCounts& counts) {
    counts.fill(0);
    for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
        const WorldColumn& column = world[x];
        for (std::int32_t y = 0; y < sweptRowCount; ++y) {
            counts[y] += isParticle(column[y]) ? 1 : 0;
        }
    }
}

#if GRAINBOX_X86_SIMD

// The vector forms look each cell's code up in a table of isParticle by code, with one lane
// permute: a code picks the lane, and the lane holds 1 for a particle, else 0. Codes are 0
// to 3, so the low bits that the permute uses are the whole code.
template <int lanes>
constexpr std::array<std::int32_t, lanes> particleTable = [] {
    std::array<std::int32_t, lanes> table{};
    for (int code = 0; code < lanes; ++code) {
        table[code] = isParticle(static_cast<Material>(code)) ? 1 : 0;
    }
    return table;
}();

constexpr int fullVectors(int lanes) {
    return sweptRowCount / lanes;
}

[[gnu::target("avx2")]] void countAvx2(RowCounts& counts) {
    constexpr int lanes = 8;
    constexpr int tail = sweptRowCount % lanes;
    const __m256i table =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(particleTable<lanes>.data()));
    // Lanes of the last, partial vector of rows: the lane index below the tail length.
    const __m256i tailLanes =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(tail), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    __m256i sums[fullVectors(lanes) + 1] = {};
    for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
        const auto* cells = reinterpret_cast<const int*>(world[x].data());
        for (int v = 0; v < fullVectors(lanes); ++v) {
            const __m256i codes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells) + v);
            sums[v] = _mm256_add_epi32(sums[v], _mm256_permutevar8x32_epi32(table, codes));
        }
        const __m256i codes = _mm256_maskload_epi32(cells + fullVectors(lanes) * lanes, tailLanes);
        sums[fullVectors(lanes)] = _mm256_add_epi32(
            sums[fullVectors(lanes)],
            _mm256_and_si256(tailLanes, _mm256_permutevar8x32_epi32(table, codes)));
    }
    counts.fill(0);
    for (int v = 0; v <= fullVectors(lanes); ++v) {
        alignas(32) std::int32_t lane[lanes];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lane), sums[v]);
        for (int i = 0; i < lanes && v * lanes + i < sweptRowCount; ++i) {
            counts[v * lanes + i] = lane[i];
        }
    }
}

[[gnu::target("avx512f")]] void countAvx512(RowCounts& counts) {
    constexpr int lanes = 16;
    constexpr int tail = sweptRowCount % lanes;
    const __m512i table = _mm512_loadu_si512(particleTable<lanes>.data());
    const __mmask16 tailLanes = (1u << tail) - 1;
    __m512i sums[fullVectors(lanes) + 1] = {};
    for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
        const auto* cells = reinterpret_cast<const int*>(world[x].data());
        for (int v = 0; v < fullVectors(lanes); ++v) {
            const __m512i codes = _mm512_loadu_si512(cells + v * lanes);
            sums[v] = _mm512_add_epi32(sums[v], _mm512_permutexvar_epi32(codes, table));
        }
        const __m512i codes =
            _mm512_maskz_loadu_epi32(tailLanes, cells + fullVectors(lanes) * lanes);
        sums[fullVectors(lanes)] = _mm512_add_epi32(
            sums[fullVectors(lanes)], _mm512_maskz_permutexvar_epi32(tailLanes, codes, table));
    }
    counts.fill(0);
    for (int v = 0; v <= fullVectors(lanes); ++v) {
        alignas(64) std::int32_t lane[lanes];
        _mm512_store_si512(lane, sums[v]);
        for (int i = 0; i < lanes && v * lanes + i < sweptRowCount; ++i) {
            counts[v * lanes + i] = lane[i];
        }
    }
}

#endif

}  // namespace

void countParticlesByRow(RowCounts& counts) {
    switch (activeSimdLevel()) {
#if GRAINBOX_X86_SIMD
        case SimdLevel::avx512:
            countAvx512(counts);
            return;
        case SimdLevel::avx2:
            countAvx2(counts);
            return;
#endif
        default:
            countScalar(counts);
            return;
    }
}
