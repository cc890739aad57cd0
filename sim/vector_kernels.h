#pragma once
// The sweep's vector loops, each written once and compiled for every vector target that
// Highway has for the architecture (SSE4, AVX2 and AVX-512 on x86; NEON and SVE on ARM). At
// each call the best target that the CPU running the program has does the work.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/world.h"

// No kernel reads or writes more than this many 32-bit words past the end it is given, so
// that arrays with this much room after their last word may be handed to any of them.
inline constexpr int widestVector = 16;

// One MT19937 twist of the 624 words of `state` in place, and the tempered new words written
// to `out`. The twist uses the widestVector words after the state for copies of new words.
void twistAndTemperBlock(std::uint32_t* state, std::uint32_t* out);

// The draws of a row by Lemire's multiply-shift, `count` at a time (a multiple of
// widestVector): offsets[i] is the high word of words[i] * ranges[i]. False when some draw
// would throw its word away, that is when the low word falls below thresholds[i]; offsets are
// then unspecified. `offsets` may be null to only check.
bool drawWithoutRejection(const std::uint32_t* words, const std::uint32_t* ranges,
                          const std::uint32_t* thresholds, int count, std::uint32_t* offsets);

enum class CellCount { particles, movable };

// For each row from `first` to `last` of the swept rows, how many of its swept cells hold a
// particle (CellCount::particles) or one that mayMove says may move (CellCount::movable).
// Only those rows' entries of `counts` are written.
void sumSweptRows(CellCount what, std::int32_t first, std::int32_t last, std::int32_t* counts);

// The targets compiled in, best first; whether the CPU running the program has one; its name.
std::vector<std::int64_t> compiledVectorTargets();
bool cpuHasVectorTarget(std::int64_t target);
std::string vectorTargetName(std::int64_t target);

// For tests and measurements: from now on the kernels run at the target, which the CPU must
// have; 0 goes back to the best one. The program keeps the best one.
void useVectorTarget(std::int64_t target);
// The target the kernels run at now.
std::int64_t activeVectorTarget();
