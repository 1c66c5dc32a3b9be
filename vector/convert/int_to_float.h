// Integer to float: int32_to_float_scaled (int32 times 2^-scale, the scale
// clamped so every result is a normal float or zero) on every path. The SIMD
// objects also carry unscaled widening conversions of 8-, 16- and 32-bit
// integers to float and of int32 to double.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_INT_TO_FLOAT_ENTRIES(X, context) \
    X(context, Status ZEL32_CALL, int32_to_float_scaled, (const int32_t* src, float* dst, int count, int scale))

#define ZEL32_INT_TO_FLOAT_KERNELS(X, context)                                          \
    X(context, void, int8_to_float_kernel, (const int8_t* src, float* dst, int count))     \
    X(context, void, uint8_to_float_kernel, (const uint8_t* src, float* dst, int count))   \
    X(context, void, int16_to_float_kernel, (const int16_t* src, float* dst, int count))   \
    X(context, void, uint16_to_float_kernel, (const uint16_t* src, float* dst, int count)) \
    X(context, void, int32_to_double_kernel, (const int32_t* src, double* dst, int count)) \
    X(context, void, int32_to_float_kernel, (const int32_t* src, float* dst, int count))

namespace zel32 {

// Scales are clamped to this range: 2^-126 is the smallest normal float and
// 2^31 * 2^96 = 2^127 stays below the largest.
constexpr int kIntToFloatScaleMin = -96;
constexpr int kIntToFloatScaleMax = 126;

ZEL32_DECLARE_ROUTINES(ZEL32_INT_TO_FLOAT_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_INT_TO_FLOAT_KERNELS, sse2, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_INT_TO_FLOAT_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_INT_TO_FLOAT_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
