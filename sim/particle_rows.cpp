#include "sim/particle_rows.h"

#include "sim/simd_level.h"
#include "sim/sweep_rules.h"
#include "sim/swept_cells.h"
#include "sim/x86_intrinsics.h"

namespace {

constexpr int sweptRowCount = lastSweptRow + 1;

void countParticlesScalar(RowCounts& counts) {
    counts.fill(0);
    for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
        const WorldColumn& column = world[x];
        for (std::int32_t y = 0; y < sweptRowCount; ++y) {
            counts[y] += isParticle(column[y]) ? 1 : 0;
        }
    }
}

void countMovableScalar(std::int32_t first, std::int32_t last, RowCounts& counts) {
    for (std::int32_t y = first; y <= last; ++y) {
        counts[y] = 0;
    }
    for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
        for (std::int32_t y = first; y <= last; ++y) {
            const Material code = world[x][y];
            counts[y] += isParticle(code) && mayMove(x, y, code) ? 1 : 0;
        }
    }
}

#if GRAINBOX_X86_SIMD

// The vector forms run down a column, a vector of rows at a time, and look each cell's code
// up in tables of the rules' properties by code, with one lane permute: the code picks the
// lane. Codes are 0 to 3, so the low bits that the permute uses are the whole code.
template <int lanes, class Property>
constexpr std::array<std::int32_t, lanes> tableByCode(Property property) {
    std::array<std::int32_t, lanes> table{};
    for (int code = 0; code < lanes; ++code) {
        table[code] = static_cast<std::int32_t>(property(static_cast<Material>(code)));
    }
    return table;
}

template <int lanes>
struct RuleTables {
    static constexpr auto particle = tableByCode<lanes>(isParticle);
    // The codes each material's particle may fall into, one bit per code; none for others.
    static constexpr auto openCodes = tableByCode<lanes>([](Material code) {
        return isParticle(code) ? sweep_rules::openCodesFor(code).codes : 0u;
    });
    static constexpr auto spreads = tableByCode<lanes>(sweep_rules::spreads);
    static constexpr auto spreadsInto = tableByCode<lanes>(sweep_rules::spreadsInto);
};

// Rows first to last fall in the vectors of rows firstVector to lastVector.
struct RowVectors {
    int firstVector, lastVector;
};

constexpr RowVectors rowVectors(std::int32_t first, std::int32_t last, int lanes) {
    return {first / lanes, last / lanes};
}

// Stores a vector of sums as the counts of its rows, for the rows from first to last.
template <int lanes>
void storeLanes(const std::int32_t (&sums)[lanes], int vector, std::int32_t first,
                std::int32_t last, RowCounts& counts) {
    for (int lane = 0; lane < lanes; ++lane) {
        const std::int32_t y = vector * lanes + lane;
        if (y >= first && y <= last) {
            counts[y] = sums[lane];
        }
    }
}

// AVX2: lanes past the last swept row are neither loaded nor counted.

[[gnu::target("avx2")]] __m256i lanesBelowAvx2(std::int32_t rowsLeft) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(rowsLeft),
                              _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

[[gnu::target("avx2")]] __m256i loadCellsAvx2(const Material* cells, __m256i lanes) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(cells), lanes);
}

[[gnu::target("avx2")]] __m256i lookUpAvx2(const std::array<std::int32_t, 8>& table,
                                           __m256i codes) {
    return _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.data())), codes);
}

// 1 in the lanes whose cell may move, else 0: a particle with an open cell to fall into, or
// a drop with Air beside it.
[[gnu::target("avx2")]] __m256i movableAvx2(std::int32_t x, std::int32_t y, __m256i lanes) {
    using Tables = RuleTables<8>;
    const Material* here = world[x].data() + y;
    const Material* left = world[x - 1].data() + y;
    const Material* right = world[x + 1].data() + y;
    const __m256i codes = loadCellsAvx2(here, lanes);
    const __m256i open = lookUpAvx2(Tables::openCodes, codes);
    const __m256i fall =
        _mm256_or_si256(_mm256_srlv_epi32(open, loadCellsAvx2(here + 1, lanes)),
                        _mm256_or_si256(_mm256_srlv_epi32(open, loadCellsAvx2(left + 1, lanes)),
                                        _mm256_srlv_epi32(open, loadCellsAvx2(right + 1, lanes))));
    const __m256i side = _mm256_and_si256(
        lookUpAvx2(Tables::spreads, codes),
        _mm256_or_si256(lookUpAvx2(Tables::spreadsInto, loadCellsAvx2(left, lanes)),
                        lookUpAvx2(Tables::spreadsInto, loadCellsAvx2(right, lanes))));
    const __m256i movable =
        _mm256_and_si256(lookUpAvx2(Tables::particle, codes), _mm256_or_si256(fall, side));
    return _mm256_and_si256(_mm256_and_si256(movable, _mm256_set1_epi32(1)), lanes);
}

[[gnu::target("avx2")]] __m256i particlesAvx2(std::int32_t x, std::int32_t y, __m256i lanes) {
    const __m256i codes = loadCellsAvx2(world[x].data() + y, lanes);
    return _mm256_and_si256(lookUpAvx2(RuleTables<8>::particle, codes), lanes);
}

// Sums a per-cell count over the swept columns, for the rows from first to last. The
// columns are the outer loop, so that the world is read in its memory order.
template <__m256i (*perCell)(std::int32_t, std::int32_t, __m256i)>
[[gnu::target("avx2")]] void sumRowsAvx2(std::int32_t first, std::int32_t last, RowCounts& counts) {
    constexpr int lanes = 8;
    const RowVectors vectors = rowVectors(first, last, lanes);
    __m256i sums[sweptRowCount / lanes + 1] = {};
    __m256i inRows[sweptRowCount / lanes + 1];
    for (int v = vectors.firstVector; v <= vectors.lastVector; ++v) {
        inRows[v] = lanesBelowAvx2(sweptRowCount - v * lanes);
    }
    for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
        for (int v = vectors.firstVector; v <= vectors.lastVector; ++v) {
            sums[v] = _mm256_add_epi32(sums[v], perCell(x, v * lanes, inRows[v]));
        }
    }
    for (int v = vectors.firstVector; v <= vectors.lastVector; ++v) {
        std::int32_t lane[lanes];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(lane), sums[v]);
        storeLanes(lane, v, first, last, counts);
    }
}

// AVX-512, as AVX2 with sixteen lanes, and lane masks in mask registers.

[[gnu::target("avx512f")]] __mmask16 lanesBelowAvx512(std::int32_t rowsLeft) {
    return rowsLeft >= 16 ? 0xffff : static_cast<__mmask16>((1u << rowsLeft) - 1);
}

[[gnu::target("avx512f")]] __m512i loadCellsAvx512(const Material* cells, __mmask16 lanes) {
    return _mm512_maskz_loadu_epi32(lanes, cells);
}

[[gnu::target("avx512f")]] __m512i lookUpAvx512(const std::array<std::int32_t, 16>& table,
                                                __m512i codes) {
    return _mm512_permutexvar_epi32(codes, _mm512_loadu_si512(table.data()));
}

[[gnu::target("avx512f")]] __m512i movableAvx512(std::int32_t x, std::int32_t y, __mmask16 lanes) {
    using Tables = RuleTables<16>;
    const Material* here = world[x].data() + y;
    const Material* left = world[x - 1].data() + y;
    const Material* right = world[x + 1].data() + y;
    const __m512i codes = loadCellsAvx512(here, lanes);
    const __m512i open = lookUpAvx512(Tables::openCodes, codes);
    const __m512i fall = _mm512_or_si512(
        _mm512_srlv_epi32(open, loadCellsAvx512(here + 1, lanes)),
        _mm512_or_si512(_mm512_srlv_epi32(open, loadCellsAvx512(left + 1, lanes)),
                        _mm512_srlv_epi32(open, loadCellsAvx512(right + 1, lanes))));
    const __m512i side = _mm512_and_si512(
        lookUpAvx512(Tables::spreads, codes),
        _mm512_or_si512(lookUpAvx512(Tables::spreadsInto, loadCellsAvx512(left, lanes)),
                        lookUpAvx512(Tables::spreadsInto, loadCellsAvx512(right, lanes))));
    const __m512i movable =
        _mm512_and_si512(lookUpAvx512(Tables::particle, codes), _mm512_or_si512(fall, side));
    return _mm512_maskz_and_epi32(lanes, movable, _mm512_set1_epi32(1));
}

[[gnu::target("avx512f")]] __m512i particlesAvx512(std::int32_t x, std::int32_t y,
                                                   __mmask16 lanes) {
    const __m512i codes = loadCellsAvx512(world[x].data() + y, lanes);
    return _mm512_maskz_permutexvar_epi32(lanes, codes,
                                          _mm512_loadu_si512(RuleTables<16>::particle.data()));
}

template <__m512i (*perCell)(std::int32_t, std::int32_t, __mmask16)>
[[gnu::target("avx512f")]] void sumRowsAvx512(std::int32_t first, std::int32_t last,
                                              RowCounts& counts) {
    constexpr int lanes = 16;
    const RowVectors vectors = rowVectors(first, last, lanes);
    __m512i sums[sweptRowCount / lanes + 1] = {};
    __mmask16 inRows[sweptRowCount / lanes + 1];
    for (int v = vectors.firstVector; v <= vectors.lastVector; ++v) {
        inRows[v] = lanesBelowAvx512(sweptRowCount - v * lanes);
    }
    for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
        for (int v = vectors.firstVector; v <= vectors.lastVector; ++v) {
            sums[v] = _mm512_add_epi32(sums[v], perCell(x, v * lanes, inRows[v]));
        }
    }
    for (int v = vectors.firstVector; v <= vectors.lastVector; ++v) {
        std::int32_t lane[lanes];
        _mm512_storeu_si512(lane, sums[v]);
        storeLanes(lane, v, first, last, counts);
    }
}

#endif

}  // namespace

void countParticlesByRow(RowCounts& counts) {
    counts.fill(0);
    switch (activeSimdLevel()) {
#if GRAINBOX_X86_SIMD
        case SimdLevel::avx512:
            sumRowsAvx512<particlesAvx512>(0, lastSweptRow, counts);
            return;
        case SimdLevel::avx2:
            sumRowsAvx2<particlesAvx2>(0, lastSweptRow, counts);
            return;
#endif
        default:
            countParticlesScalar(counts);
            return;
    }
}

void countMovableByRow(std::int32_t first, std::int32_t last, RowCounts& counts) {
    if (first > last) {
        return;
    }
    switch (activeSimdLevel()) {
#if GRAINBOX_X86_SIMD
        case SimdLevel::avx512:
            sumRowsAvx512<movableAvx512>(first, last, counts);
            return;
        case SimdLevel::avx2:
            sumRowsAvx2<movableAvx2>(first, last, counts);
            return;
#endif
        default:
            countMovableScalar(first, last, counts);
            return;
    }
}
