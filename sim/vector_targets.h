#pragma once
// The vector targets of the sweep's kernels. Each kernel is written once, beside the scalar
// code it speeds up (column_generator_kernels.cpp, column_order_kernels.cpp,
// particle_rows_kernels.cpp), and compiled for every vector target that Highway has for the
// architecture (SSE4, AVX2 and AVX-512 on x86; NEON and SVE on ARM). At each call the best
// target that the CPU running the program has does the work.

#include <cstdint>
#include <string>
#include <vector>

// No kernel reads or writes more than this many 32-bit words past the end it is given, so
// that arrays with this much room after their last word may be handed to any of them.
inline constexpr int widestVector = 16;

// The targets compiled in, best first; whether the CPU running the program has one; its name.
std::vector<std::int64_t> compiledVectorTargets();
bool cpuHasVectorTarget(std::int64_t target);
std::string vectorTargetName(std::int64_t target);

// For tests and measurements: from now on the kernels run at the target, which the CPU must
// have; 0 goes back to the best one. The program keeps the best one.
void useVectorTarget(std::int64_t target);
// The target the kernels run at now.
std::int64_t activeVectorTarget();
// Whether a kernel has chosen its target by the CPU's since the last useVectorTarget: a build
// of more than one target dispatches at the first call of a kernel.
bool kernelsDispatched();
