// A row's draws from the column generator's words, a vector of draws at a time.
// This file is compiled once per vector target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sim/column_order_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "sim/column_order.h"
#include "sim/vector_targets.h"

HWY_BEFORE_NAMESPACE();
namespace grainbox::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Never wider than the room the callers leave after their arrays.
using Words = hn::CappedTag<std::uint32_t, widestVector>;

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

bool DrawOffsets(const std::uint32_t* words, const std::uint32_t* ranges,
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

}  // namespace grainbox::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace grainbox {

HWY_EXPORT(DrawOffsets);

}  // namespace grainbox

bool drawWithoutRejection(const std::uint32_t* words, const std::uint32_t* ranges,
                          const std::uint32_t* thresholds, int count, std::uint32_t* offsets) {
    using namespace grainbox;
    return HWY_DYNAMIC_DISPATCH(DrawOffsets)(words, ranges, thresholds, count, offsets);
}
#endif
