// The MT19937 twist and tempering of a block of 624 words, a vector of words at a time.
// This file is compiled once per vector target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "sim/column_generator_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "sim/column_generator.h"
#include "sim/mt19937.h"
#include "sim/vector_targets.h"

HWY_BEFORE_NAMESPACE();
namespace grainbox::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Never wider than the room the callers leave after their arrays.
using Words = hn::CappedTag<std::uint32_t, widestVector>;

using namespace mt19937;

template <class V>
V tempered(Words d, V y) {
    y = hn::Xor(y, hn::ShiftRight<temperShiftU>(y));
    y = hn::Xor(y, hn::And(hn::ShiftLeft<temperShiftS>(y), hn::Set(d, temperMaskB)));
    y = hn::Xor(y, hn::And(hn::ShiftLeft<temperShiftT>(y), hn::Set(d, temperMaskC)));
    return hn::Xor(y, hn::ShiftRight<temperShiftL>(y));
}

// Words i to i + lanes - 1 of the twist in place, with the middle words `middleOffset` on.
// Word i needs the old words i + 1 and i + shiftSize; from lastUnwrapped on the latter wraps
// around to the new word i - lastUnwrapped, which an earlier vector has written. The vector
// that straddles lastUnwrapped, and the last vector's word stateSize, read the copies of the
// new first words after the state.
HWY_INLINE void twistVector(Words d, std::uint32_t* state, std::uint32_t* out, int i,
                            int middleOffset) {
    // OrAnd is a bitwise select on every target (IfVecThenElse is not, on some).
    const auto y = hn::OrAnd(hn::And(hn::LoadU(d, state + i), hn::Set(d, upperBit)),
                             hn::LoadU(d, state + i + 1), hn::Set(d, lowerBits));
    const auto shifted = hn::Xor(hn::LoadU(d, state + i + middleOffset), hn::ShiftRight<1>(y));
    const auto odd = hn::TestBit(y, hn::Set(d, 1u));
    const auto twisted = hn::Xor(shifted, hn::IfThenElseZero(odd, hn::Set(d, twistMatrix)));
    hn::StoreU(twisted, d, state + i);
    hn::StoreU(tempered(d, twisted), d, out + i);
}

void TwistAndTemper(std::uint32_t* state, std::uint32_t* out) {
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

}  // namespace grainbox::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace grainbox {

HWY_EXPORT(TwistAndTemper);

}  // namespace grainbox

void twistAndTemperBlock(std::uint32_t* state, std::uint32_t* out) {
    using namespace grainbox;
    HWY_DYNAMIC_DISPATCH(TwistAndTemper)(state, out);
}
#endif
