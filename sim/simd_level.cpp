/*
 * Asks the CPU for its widest vector level during static initialisation and keeps the answer in
 * one variable, which tests may overwrite.
 */
#include "sim/simd_level.h"

#include <cstdlib>

namespace {

SimdLevel fastestLevel() {
    // Asked first because a CPU with AVX-512 also has AVX2, which would otherwise win.
    if (cpuHas(SimdLevel::avx512)) {
        return SimdLevel::avx512;
    }
    return cpuHas(SimdLevel::avx2) ? SimdLevel::avx2 : SimdLevel::scalar;
}

// Holds zero, which is scalar, until this initialiser has run.
SimdLevel chosenLevel = fastestLevel();

}  // namespace

bool cpuHas(SimdLevel level) {
#if GRAINBOX_X86_SIMD
    // Static initialisation may run before the library has looked at the CPU.
    __builtin_cpu_init();
    switch (level) {
        case SimdLevel::scalar:
            return true;
        case SimdLevel::avx2:
            return __builtin_cpu_supports("avx2");
        case SimdLevel::avx512:
            return __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    return level == SimdLevel::scalar;
#endif
}

SimdLevel activeSimdLevel() {
    return chosenLevel;
}

void useSimdLevelInTests(SimdLevel level) {
    // Aborts in release builds too, before a loop can hit an illegal instruction.
    if (!cpuHas(level)) {
        std::abort();
    }
    chosenLevel = level;
}

const char* simdLevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::scalar:
            return "scalar";
        case SimdLevel::avx2:
            return "avx2";
        case SimdLevel::avx512:
            return "avx512";
    }
    // Reached only by a value that is no enumerator.
    return "unknown";
}
