#pragma once
// The x86 vector intrinsics, on x86 builds only, for the files whose loops come in AVX2 and
// AVX-512 forms.

#include "sim/simd_level.h"

#if GRAINBOX_X86_SIMD
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 header starts some results from a deliberately undefined vector, which its
// own uninitialised-value warnings then report wherever such an intrinsic is inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif
#endif
