// The counts of particles and of movable particles by row, a vector of rows at a time.
// This file is compiled once per vector target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sim/particle_rows_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#include "sim/particle_rows.h"
#include "sim/sweep_rules.h"
#include "sim/swept_cells.h"
#include "sim/vector_targets.h"

HWY_BEFORE_NAMESPACE();
namespace grainbox::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Never wider than the room the callers leave after their arrays.
using Cells = hn::CappedTag<std::int32_t, widestVector>;

constexpr std::int32_t sweptRowCount = lastSweptRow + 1;

// Whether a particle of each code may move into a cell of each target code fits one table of
// 16 bytes, indexed by code x materialCount + target: one byte shuffle for each neighbour. For
// more materials, the targets a code may move into are a byte of bits, which a second table,
// of each target's bit, is tested against.
constexpr bool pairsFitOneTable = materialCount * materialCount <= 16;

// Bit code x materialCount + target: whether a particle of the code may move into a cell of
// the target code. Materials that stay put have no bits. Empty, and not looked up, where the
// pairs do not fit.
constexpr std::uint32_t movesIntoMatrix = [] {
    std::uint32_t matrix = 0;
    for (std::int32_t code = 0; pairsFitOneTable && code < materialCount; ++code) {
        matrix |= rulesByCode.movesInto[code] << (code * materialCount);
    }
    return matrix;
}();

// A table of 16 bytes, indexed by a value below 16: one vector register, which a byte shuffle
// looks up.
struct ByteTable {
    alignas(16) std::uint8_t bytes[16];
};

// A set of indexes below 16 as a table, 1 where the set holds the index.
constexpr ByteTable byteTable(std::uint32_t set) {
    ByteTable table{};
    for (int index = 0; index < 16; ++index) {
        table.bytes[index] = (set >> index) & 1;
    }
    return table;
}

// By code, the codes a particle of it may move into, one bit per code; `spreading` leaves the
// codes that do not spread with none.
constexpr ByteTable targetsTable(bool spreading) {
    ByteTable table{};
    for (std::int32_t code = 0; code < materialCount; ++code) {
        const bool moves = !spreading || inCodeSet(rulesByCode.spreading, Material{code});
        table.bytes[code] = moves ? static_cast<std::uint8_t>(rulesByCode.movesInto[code]) : 0;
    }
    return table;
}

// By code, the code's own bit in the targets tables.
constexpr ByteTable codeBitTable = [] {
    ByteTable table{};
    for (std::int32_t code = 0; code < materialCount; ++code) {
        table.bytes[code] = static_cast<std::uint8_t>(1u << code);
    }
    return table;
}();

constexpr ByteTable particleTable = byteTable(rulesByCode.particles);
constexpr ByteTable spreadingTable = byteTable(rulesByCode.spreading);
constexpr ByteTable movesIntoTable = byteTable(movesIntoMatrix);
constexpr ByteTable fallTargetsTable = targetsTable(false);
constexpr ByteTable spreadTargetsTable = targetsTable(true);

// The bytes of `table` looked up by the bytes of `indexes`, 0 for an index with the high bit
// set. On WebAssembly, Highway 1.0.3 looks each byte up on its own (a V8 fault it avoided was
// mended in 2021); its swizzle gives 0 for every index from 16 on.
template <class D, class V>
V lookUpBytes(D bytes, const ByteTable& table, V indexes) {
#if HWY_TARGET == HWY_WASM
    return V{wasm_i8x16_swizzle(hn::Load(bytes, table.bytes).raw, indexes.raw)};
#else
    return hn::TableLookupBytesOr0(hn::LoadDup128(bytes, table.bytes), indexes);
#endif
}

// In each lane, the byte of the table at the lane's index (below 16). The index in each lane's
// low byte looks the table up and the lane's other bytes, given the high bit, look up 0: one
// byte shuffle, where a shift by another count in each lane would be a dozen instructions on
// the targets that lack one (SSE4, WASM). A target of one lane looks the lane up itself.
template <class V>
V lookUp(Cells d, const ByteTable& table, V index) {
    if constexpr (hn::MaxLanes(d) == 1) {
        return hn::Set(d, table.bytes[hn::GetLane(index)]);
    } else {
        const hn::Repartition<std::uint8_t, Cells> bytes;
        const auto onlyLowByte = hn::Set(d, static_cast<std::int32_t>(0x80808000u));
        return hn::BitCast(
            d, lookUpBytes(bytes, table, hn::BitCast(bytes, hn::Or(index, onlyLowByte))));
    }
}

HWY_INLINE hn::Vec<Cells> load(Cells d, std::int32_t x, std::int32_t y) {
    return hn::LoadU(d, reinterpret_cast<const std::int32_t*>(world[x].data() + y));
}

// 1 in the lanes of rows y on whose cell (x, y) holds a particle.
HWY_INLINE hn::Vec<Cells> particles(Cells d, std::int32_t x, std::int32_t y) {
    return lookUp(d, particleTable, load(d, x, y));
}

// 1 in the lanes whose cell (x, y) holds a particle that may move: it has an open cell to
// fall into, or it spreads and has an open cell beside it. Each neighbour looks up the pair of
// codes in one table.
HWY_INLINE hn::Vec<Cells> movable(Cells d, std::int32_t x, std::int32_t y) {
    const auto codes = load(d, x, y);
    const auto row = hn::Mul(codes, hn::Set(d, materialCount));  // this code's bits in the matrix
    const auto openTo = [&](std::int32_t atX, std::int32_t atY) {
        return lookUp(d, movesIntoTable, hn::Add(row, load(d, atX, atY)));
    };
    const auto fall = hn::Or(openTo(x, y + 1), hn::Or(openTo(x - 1, y + 1), openTo(x + 1, y + 1)));
    const auto side =
        hn::And(lookUp(d, spreadingTable, codes), hn::Or(openTo(x - 1, y), openTo(x + 1, y)));
    return hn::Or(fall, side);
}

// The same as movable, for any number of materials up to 8: the neighbours' bits, below and
// beside, against the codes the particle may fall and spread into.
HWY_INLINE hn::Vec<Cells> movableByTargetMasks(Cells d, std::int32_t x, std::int32_t y) {
    const auto codes = load(d, x, y);
    const auto bitOf = [&](std::int32_t atX, std::int32_t atY) {
        return lookUp(d, codeBitTable, load(d, atX, atY));
    };
    const auto below = hn::Or(bitOf(x, y + 1), hn::Or(bitOf(x - 1, y + 1), bitOf(x + 1, y + 1)));
    const auto beside = hn::Or(bitOf(x - 1, y), bitOf(x + 1, y));
    const auto open = hn::Or(hn::And(lookUp(d, fallTargetsTable, codes), below),
                             hn::And(lookUp(d, spreadTargetsTable, codes), beside));
    return hn::Min(open, hn::Set(d, 1));
}

// Adds up a per-cell count over the swept columns, for the rows first to last, a vector of
// rows at a time. The columns are the outer loop, so that the world is read in its memory
// order; the sums wait in memory between columns. No vector reaches past the swept rows: the
// last one starts early enough, and only its rows that no vector before it has are stored.
template <class PerCell>
HWY_INLINE void sumRows(std::int32_t first, std::int32_t last, std::int32_t* counts,
                        PerCell perCell) {
    const Cells d;
    const auto lanes = static_cast<std::int32_t>(hn::Lanes(d));
    const std::int32_t vectors = (last - first + lanes) / lanes;
    std::int32_t starts[sweptRowCount];
    for (std::int32_t v = 0; v < vectors; ++v) {
        starts[v] = std::min(first + v * lanes, sweptRowCount - lanes);
    }
    HWY_ALIGN std::int32_t sums[sweptRowCount + hn::MaxLanes(d)] = {};
    for (std::int32_t x = firstSweptColumn; x <= lastSweptColumn; ++x) {
        for (std::int32_t v = 0; v < vectors; ++v) {
            std::int32_t* sum = sums + v * lanes;
            hn::Store(hn::Add(hn::Load(d, sum), perCell(d, x, starts[v])), d, sum);
        }
    }
    for (std::int32_t v = 0; v < vectors; ++v) {
        const std::int32_t from = first + v * lanes, to = std::min(from + lanes - 1, last);
        const std::int32_t* sum = sums + v * lanes;  // lane 0 is row starts[v]
        std::copy(sum + (from - starts[v]), sum + (to - starts[v]) + 1, counts + from);
    }
}

// All the swept rows is the common range (the particle count always takes it). With the range
// a constant, the compiler unrolls the loop over the vectors of rows; on an AVX-512 Xeon the
// count then took about 40 % less time.
template <class PerCell>
void sumRowsInRange(std::int32_t first, std::int32_t last, std::int32_t* counts, PerCell perCell) {
    if (first == 0 && last == lastSweptRow) {
        sumRows(0, lastSweptRow, counts, perCell);
    } else {
        sumRows(first, last, counts, perCell);
    }
}

void SumRowsOf(CellCount what, std::int32_t first, std::int32_t last, std::int32_t* counts) {
    // Lambdas, not the functions themselves, so that each sum inlines its count.
    if (what == CellCount::particles) {
        sumRowsInRange(first, last, counts,
                       [](Cells d, std::int32_t x, std::int32_t y) { return particles(d, x, y); });
        return;
    }
    if constexpr (pairsFitOneTable) {
        if (what == CellCount::movable) {
            sumRowsInRange(first, last, counts, [](Cells d, std::int32_t x, std::int32_t y) {
                return movable(d, x, y);
            });
            return;
        }
    }
    sumRowsInRange(first, last, counts, [](Cells d, std::int32_t x, std::int32_t y) {
        return movableByTargetMasks(d, x, y);
    });
}

}  // namespace grainbox::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace grainbox {

HWY_EXPORT(SumRowsOf);

}  // namespace grainbox

static_assert(lastSweptRow + 1 >= widestVector, "a vector of rows fits in the swept rows");

void sumSweptRows(CellCount what, std::int32_t first, std::int32_t last, std::int32_t* counts) {
    using namespace grainbox;
    HWY_DYNAMIC_DISPATCH(SumRowsOf)(what, first, last, counts);
}
#endif
