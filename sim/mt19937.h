#pragma once
// The constants of the MT19937 generator, for its word-by-word and its vector forms alike.

#include <cstdint>

namespace mt19937 {

inline constexpr int stateSize = 624;
inline constexpr int shiftSize = 397;  // the twist's middle word is this far on
inline constexpr int lastUnwrapped =
    stateSize - shiftSize;  // from here the middle word wraps around
inline constexpr std::uint32_t upperBit = 0x80000000u;
inline constexpr std::uint32_t lowerBits = 0x7fffffffu;
inline constexpr std::uint32_t twistMatrix = 0x9908b0dfu;  // added where the word is odd

// The tempering: y ^= y >> 11; y ^= (y << 7) & b; y ^= (y << 15) & c; y ^= y >> 18.
inline constexpr int temperShiftU = 11;
inline constexpr int temperShiftS = 7;
inline constexpr int temperShiftT = 15;
inline constexpr int temperShiftL = 18;
inline constexpr std::uint32_t temperMaskB = 0x9d2c5680u;
inline constexpr std::uint32_t temperMaskC = 0xefc60000u;

// The seeding of the state from one word.
inline constexpr std::uint32_t seedMultiplier = 1812433253u;
inline constexpr std::uint32_t defaultSeed = 5489u;

}  // namespace mt19937
