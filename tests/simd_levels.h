#pragma once
// Running a test at each vector level of the sweep's hot loops: the scalar level, and the
// AVX2 and AVX-512 ones where the CPU running the tests has them.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/simd_level.h"

// Uses a level until the end of the scope, then goes back to the level in use before.
struct UsingSimdLevel {
    explicit UsingSimdLevel(SimdLevel level) : before(activeSimdLevel()) {
        useSimdLevelInTests(level);
    }
    ~UsingSimdLevel() { useSimdLevelInTests(before); }
    UsingSimdLevel(const UsingSimdLevel&) = delete;
    UsingSimdLevel& operator=(const UsingSimdLevel&) = delete;

    SimdLevel before;
};

// Skips the test where the CPU lacks the level.
#define SKIP_UNLESS_CPU_HAS(level)                                             \
    if (!cpuHas(level)) {                                                      \
        GTEST_SKIP() << "this CPU has no " << simdLevelName(level) << " path"; \
    }

// Names the level in test failures.
inline void PrintTo(SimdLevel level, std::ostream* out) {
    *out << simdLevelName(level);
}

inline std::string simdLevelTestName(const testing::TestParamInfo<SimdLevel>& info) {
    return simdLevelName(info.param);
}
