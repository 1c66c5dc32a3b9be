// Widening kernels of the SIMD paths: float to double, and int16 to double
// and to float, each int16 form with or without a scale factor (read once,
// through its pointer, before the loop). No export calls them; they check
// nothing and stream large outputs past a per-path size.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_WIDEN_KERNELS(X, context)                                                                     \
    X(context, void, float_to_double_kernel, (const float* src, double* dst, int count))                     \
    X(context, void, int16_to_double_scaled_kernel, (const int16_t* src, double* dst, int count, const double* scale)) \
    X(context, void, int16_to_double_plain_kernel, (const int16_t* src, double* dst, int count))             \
    X(context, void, int16_to_float_scaled_kernel, (const int16_t* src, float* dst, int count, const float* scale)) \
    X(context, void, int16_to_float_plain_kernel, (const int16_t* src, float* dst, int count))

namespace zel32 {

// The paths differ in their streaming thresholds only; the SSE4.1 and AVX
// slots run the SSSE3 kernels.
ZEL32_DECLARE_ROUTINES(ZEL32_WIDEN_KERNELS, sse2, sse3, ssse3)
ZEL32_FORWARD_ROUTINES(ZEL32_WIDEN_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
