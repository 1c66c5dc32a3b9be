// Largest and smallest element of a float vector: find_max, find_min.
// The result is always one of the elements; which one is chosen among NaNs
// and signed zeros depends on the path (and on the SIMD paths on where each
// element sits relative to 16- and 32-byte boundaries).
// The SIMD objects also carry the extrema of doubles and of int16 values.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"
#include "vector/statistics/reduction.h"

#define ZEL32_MINMAX_ENTRIES(X, context)                                              \
    X(context, Status ZEL32_CALL, find_max, (const float* src, int count, float* result)) \
    X(context, Status ZEL32_CALL, find_min, (const float* src, int count, float* result))

#define ZEL32_MINMAX_KERNELS(X, context)                                          \
    X(context, void, max_floats_kernel, (const float* src, int count, float* result)) \
    X(context, void, min_floats_kernel, (const float* src, int count, float* result))

// One SSE2 code for every SIMD path.
#define ZEL32_MINMAX_SSE2_KERNELS(X, context)                                         \
    X(context, void, max_doubles_kernel, (const double* src, int count, double* result))  \
    X(context, void, min_doubles_kernel, (const double* src, int count, double* result))  \
    X(context, void, max_int16_kernel, (const int16_t* src, int count, int16_t* result)) \
    X(context, void, min_int16_kernel, (const int16_t* src, int count, int16_t* result))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_MINMAX_ENTRIES, generic, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_MINMAX_KERNELS, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_MINMAX_SSE2_KERNELS, sse2)

// The SSSE3, SSE4.1 and AVX slots run the SSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_MINMAX_ENTRIES, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_MINMAX_KERNELS, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_MINMAX_SSE2_KERNELS, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
