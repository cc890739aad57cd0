// The sweep's vector loops for every Highway target; this file is compiled once per target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sim/vector_kernels.cpp"
#include "sim/vector_kernels.h"

#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#include "sim/sweep_rules.h"
#include "sim/swept_cells.h"

HWY_BEFORE_NAMESPACE();
namespace grainbox::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Never wider than the room the callers leave after their arrays.
using Words = hn::CappedTag<std::uint32_t, widestVector>;
using Cells = hn::CappedTag<std::int32_t, widestVector>;

// ---- The MT19937 twist and tempering ----

constexpr int stateSize = 624;
constexpr int shiftSize = 397;                        // the twist's middle word is this far on
constexpr int lastUnwrapped = stateSize - shiftSize;  // from here the middle word wraps around

template <class V>
V tempered(Words d, V y) {
    y = hn::Xor(y, hn::ShiftRight<11>(y));
    y = hn::Xor(y, hn::And(hn::ShiftLeft<7>(y), hn::Set(d, 0x9d2c5680u)));
    y = hn::Xor(y, hn::And(hn::ShiftLeft<15>(y), hn::Set(d, 0xefc60000u)));
    return hn::Xor(y, hn::ShiftRight<18>(y));
}

// Words i to i + lanes - 1 of the twist in place, with the middle words `middleOffset` on.
// Word i needs the old words i + 1 and i + 397; from 227 on the latter wraps around to the
// new word i - 227, which an earlier vector has written. The vector that straddles 227, and
// the last vector's word 624, read the copies of the new first words after the state.
HWY_INLINE void twistVector(Words d, std::uint32_t* state, std::uint32_t* out, int i,
                            int middleOffset) {
    const auto upperBit = hn::Set(d, 0x80000000u);
    const auto lowerBits = hn::Set(d, 0x7fffffffu);
    // OrAnd is a bitwise select on every target (IfVecThenElse is not, on some).
    const auto y = hn::OrAnd(hn::And(hn::LoadU(d, state + i), upperBit),
                             hn::LoadU(d, state + i + 1), lowerBits);
    const auto shifted = hn::Xor(hn::LoadU(d, state + i + middleOffset), hn::ShiftRight<1>(y));
    const auto odd = hn::TestBit(y, hn::Set(d, 1u));
    const auto twisted = hn::Xor(shifted, hn::IfThenElseZero(odd, hn::Set(d, 0x9908b0dfu)));
    hn::StoreU(twisted, d, state + i);
    hn::StoreU(tempered(d, twisted), d, out + i);
}

void TwistAndTemperBlock(std::uint32_t* state, std::uint32_t* out) {
    const Words d;
    const int lanes = static_cast<int>(hn::Lanes(d));
    // The first vector before any other: the later ones read its copy past the state.
    twistVector(d, state, out, 0, shiftSize);
    hn::StoreU(hn::LoadU(d, state), d, state + stateSize);
    int i = lanes;
    // Two loops, each with its middle words at a fixed distance, so that even the one-lane
    // target runs in a loop the compiler can vectorise.
    for (; i < lastUnwrapped; i += lanes) {
        twistVector(d, state, out, i, shiftSize);
    }
    for (; i < stateSize; i += lanes) {
        twistVector(d, state, out, i, -lastUnwrapped);
    }
}

// ---- A row's draws ----

// The high words of the products words x ranges, lane by lane: MulEven multiplies the even
// lanes into 64 bits, and the odd lanes are first shifted down into even places. A target of
// one lane has no pairs of lanes and multiplies in 64 bits.
template <class V>
V highProducts(Words d, V words, V ranges) {
    if constexpr (hn::MaxLanes(d) == 1) {
        const std::uint64_t product = std::uint64_t{hn::GetLane(words)} * hn::GetLane(ranges);
        return hn::Set(d, static_cast<std::uint32_t>(product >> 32));
    } else {
        const hn::Repartition<std::uint64_t, Words> wide;
        const auto even = hn::MulEven(words, ranges);
        const auto odd = hn::MulEven(hn::BitCast(d, hn::ShiftRight<32>(hn::BitCast(wide, words))),
                                     hn::BitCast(d, hn::ShiftRight<32>(hn::BitCast(wide, ranges))));
        return hn::OddEven(hn::BitCast(d, odd), hn::BitCast(d, hn::ShiftRight<32>(even)));
    }
}

bool DrawWithoutRejection(const std::uint32_t* words, const std::uint32_t* ranges,
                          const std::uint32_t* thresholds, int count, std::uint32_t* offsets) {
    const Words d;
    const int lanes = static_cast<int>(hn::Lanes(d));
    auto rejected = hn::MaskFromVec(hn::Zero(d));
    for (int i = 0; i < count; i += lanes) {
        const auto chunk = hn::LoadU(d, words + i);
        const auto range = hn::LoadU(d, ranges + i);
        rejected = hn::Or(rejected, hn::Lt(hn::Mul(chunk, range), hn::LoadU(d, thresholds + i)));
        if (offsets != nullptr) {
            hn::StoreU(highProducts(d, chunk, range), d, offsets + i);
        }
    }
    return hn::AllFalse(d, rejected);
}

// ---- Counts of cells by row ----

constexpr std::int32_t sweptRowCount = lastSweptRow + 1;

// Bit code x materialCount + target: whether a particle of the code may move into a cell of
// the target code. Materials that stay put have no bits.
constexpr std::uint32_t movesIntoMatrix = [] {
    std::uint32_t matrix = 0;
    for (std::int32_t code = 0; code < materialCount; ++code) {
        matrix |= rulesByCode.movesInto[code] << (code * materialCount);
    }
    return matrix;
}();

// A set of indexes below 16 as a table of 16 bytes, 1 where the set holds the index: one
// vector register, which a byte shuffle looks up.
struct ByteTable {
    alignas(16) std::uint8_t bytes[16];
};
static_assert(materialCount * materialCount <= 16,
              "the vector counts look up every material's moves in one 16-byte table");

constexpr ByteTable byteTable(std::uint32_t set) {
    ByteTable table{};
    for (int index = 0; index < 16; ++index) {
        table.bytes[index] = (set >> index) & 1;
    }
    return table;
}

constexpr ByteTable particleTable = byteTable(rulesByCode.particles);
constexpr ByteTable spreadingTable = byteTable(rulesByCode.spreading);
constexpr ByteTable movesIntoTable = byteTable(movesIntoMatrix);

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

// 1 in the lanes where the table holds the lane's index (below 16), else 0. The index in each
// lane's low byte looks the table up and the lane's other bytes, given the high bit, look up
// 0: one byte shuffle, where a shift by another count in each lane would be a dozen
// instructions on the targets that lack one (SSE4, WASM). A target of one lane looks the lane
// up itself.
template <class V>
V inSet(Cells d, const ByteTable& table, V index) {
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
    return inSet(d, particleTable, load(d, x, y));
}

// 1 in the lanes whose cell (x, y) holds a particle that may move: it has an open cell to
// fall into, or it spreads and has an open cell beside it.
HWY_INLINE hn::Vec<Cells> movable(Cells d, std::int32_t x, std::int32_t y) {
    const auto codes = load(d, x, y);
    const auto row = hn::Mul(codes, hn::Set(d, materialCount));  // this code's bits in the matrix
    const auto openTo = [&](std::int32_t atX, std::int32_t atY) {
        return inSet(d, movesIntoTable, hn::Add(row, load(d, atX, atY)));
    };
    const auto fall = hn::Or(openTo(x, y + 1), hn::Or(openTo(x - 1, y + 1), openTo(x + 1, y + 1)));
    const auto side =
        hn::And(inSet(d, spreadingTable, codes), hn::Or(openTo(x - 1, y), openTo(x + 1, y)));
    return hn::Or(fall, side);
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

void SumSweptRows(CellCount what, std::int32_t first, std::int32_t last, std::int32_t* counts) {
    // Lambdas, not the functions themselves, so that each sum inlines its count.
    if (what == CellCount::particles) {
        sumRowsInRange(first, last, counts,
                       [](Cells d, std::int32_t x, std::int32_t y) { return particles(d, x, y); });
    } else {
        sumRowsInRange(first, last, counts,
                       [](Cells d, std::int32_t x, std::int32_t y) { return movable(d, x, y); });
    }
}

}  // namespace grainbox::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace grainbox {

HWY_EXPORT(TwistAndTemperBlock);
HWY_EXPORT(DrawWithoutRejection);
HWY_EXPORT(SumSweptRows);

}  // namespace grainbox

static_assert(lastSweptRow + 1 >= widestVector, "a vector of rows fits in the swept rows");

// The kernels are named unqualified, through the namespace: where only one target is compiled
// in (WebAssembly has no run-time dispatch), HWY_DYNAMIC_DISPATCH puts that target's namespace
// right before the name.
void twistAndTemperBlock(std::uint32_t* state, std::uint32_t* out) {
    using namespace grainbox;
    HWY_DYNAMIC_DISPATCH(TwistAndTemperBlock)(state, out);
}

bool drawWithoutRejection(const std::uint32_t* words, const std::uint32_t* ranges,
                          const std::uint32_t* thresholds, int count, std::uint32_t* offsets) {
    using namespace grainbox;
    return HWY_DYNAMIC_DISPATCH(DrawWithoutRejection)(words, ranges, thresholds, count, offsets);
}

void sumSweptRows(CellCount what, std::int32_t first, std::int32_t last, std::int32_t* counts) {
    using namespace grainbox;
    HWY_DYNAMIC_DISPATCH(SumSweptRows)(what, first, last, counts);
}

std::vector<std::int64_t> compiledVectorTargets() {
    std::vector<std::int64_t> targets;
    for (std::int64_t left = HWY_TARGETS; left != 0; left &= left - 1) {
        targets.push_back(left & -left);  // the better targets have the lower bits
    }
    return targets;
}

bool cpuHasVectorTarget(std::int64_t target) {
    return (hwy::SupportedTargets() & target) != 0;
}

std::string vectorTargetName(std::int64_t target) {
    return hwy::TargetName(target);
}

void useVectorTarget(std::int64_t target) {
    hwy::SetSupportedTargetsForTest(target);
}

std::int64_t activeVectorTarget() {
    const std::int64_t supported = hwy::SupportedTargets() & HWY_TARGETS;
    return supported & -supported;
}
#endif
