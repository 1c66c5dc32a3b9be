// Absolute value of floats (abs_floats, exported), and the absolute-value
// kernels for doubles and saturating 16- and 32-bit integers that the SIMD
// objects carry.
#pragma once

#include "common/args.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_ABS_ENTRIES(X, context) \
    X(context, Status ZEL32_CALL, abs_floats, (const float* src, float* dst, int count))

// Kernels: count >= 1, no checks.
#define ZEL32_ABS_FLOAT_KERNELS(X, context)                                  \
    X(context, void, abs_floats_kernel, (const float* src, float* dst, int count)) \
    X(context, void, abs_doubles_kernel, (const double* src, double* dst, int count))

#define ZEL32_ABS_INTEGER_KERNELS(X, context)                                           \
    X(context, void, abs_int16_sat_kernel, (const int16_t* src, int16_t* dst, int count)) \
    X(context, void, abs_int32_sat_kernel, (const int32_t* src, int32_t* dst, int count))

// In place, in general-purpose registers; count <= 0 does nothing.
#define ZEL32_ABS_SSE3_KERNELS(X, context) X(context, void, abs_doubles_inplace_kernel, (double* srcdst, int count))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_ABS_ENTRIES, generic, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_ABS_FLOAT_KERNELS, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_ABS_INTEGER_KERNELS, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_ABS_SSE3_KERNELS, sse3)

// SSSE3 has its own integer kernels (packed absolute value); its float and
// double code is the SSE3 code. The SSE4.1 and AVX slots run the SSSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_ABS_ENTRIES, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_ABS_FLOAT_KERNELS, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_ABS_INTEGER_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
