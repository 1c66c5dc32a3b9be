// Half precision (IEEE binary16): conversions to and from int16 and float.
// SIMD paths only; the kernels work on the bit fields with integer
// operations plus at most one floating-point step per element, never write
// MXCSR and need count >= 1 (they convert nothing for a smaller count).
//
//   int16_to_half_kernel  int16 -> half, nearest even (nearest != 0) or
//                         toward zero; integer rounding, MXCSR plays no part
//   half_to_int16_kernel  half * 2^-scale -> int16: by MXCSR.RC (nearest
//                         != 0) or truncated, saturated; NaN gives 0;
//                         above scale 16 every finite value gives 0 (no
//                         conversion runs), whatever MXCSR.RC
//   half_to_float_kernel  half -> float, exact (subnormals give +-0 under
//                         MXCSR.DAZ); NaNs come out quiet, payload kept
//   float_to_half_kernel  float -> half, nearest even or toward zero; below
//                         2^-14 the multiply's rounding by MXCSR comes
//                         first, so such values are rounded twice
//
// src and dst must not overlap, except src == dst for the two kernels whose
// elements have one width.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_HALF_KERNELS(X, context)                                                                \
    X(context, void, int16_to_half_kernel, (const int16_t* src, Half* dst, int count, int nearest))    \
    X(context, void, half_to_int16_kernel, (const Half* src, int16_t* dst, int count, int nearest, int scale)) \
    X(context, void, half_to_float_kernel, (const Half* src, float* dst, int count))                   \
    X(context, void, float_to_half_kernel, (const float* src, Half* dst, int count, int nearest))

namespace zel32 {

using Half = uint16_t;

ZEL32_DECLARE_ROUTINES(ZEL32_HALF_KERNELS, sse2, sse3)

// The SSSE3, SSE4.1 and AVX slots run the SSE3 kernels.
ZEL32_FORWARD_ROUTINES(ZEL32_HALF_KERNELS, sse3, ssse3, sse41, avx)

}  // namespace zel32
