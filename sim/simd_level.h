#pragma once
// Which vector instructions the sweep's hot loops use. The program is built for the baseline
// of its architecture; on x86-64 the loops also come in AVX2 and AVX-512 forms, and the
// fastest form the CPU running the program has is chosen when it starts.

#if defined(__x86_64__) || defined(__i386__)
#define GRAINBOX_X86_SIMD 1
#else
#define GRAINBOX_X86_SIMD 0
#endif

enum class SimdLevel { scalar, avx2, avx512 };

inline constexpr SimdLevel allSimdLevels[] = {SimdLevel::scalar, SimdLevel::avx2,
                                              SimdLevel::avx512};

// Whether this build and the CPU running it can use the level. The scalar level always can.
bool cpuHas(SimdLevel level);

// The level the hot loops use: the fastest one the CPU has, unless a test chose another.
SimdLevel activeSimdLevel();

// Only tests call this, to run every level the CPU has; the program keeps the level chosen
// at start. The level must be one that cpuHas.
void useSimdLevelInTests(SimdLevel level);

const char* simdLevelName(SimdLevel level);
