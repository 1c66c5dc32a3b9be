// Narrow conversions of the SIMD paths: float to int8, uint8, int16 and
// uint16 and double to int32, each in a form that truncates toward zero
// (nearest 0) or rounds to nearest even (nearest != 0) and a form that
// rounds half away from zero, and a rounding shift from int64 to int32.
// No export calls them. Every element is multiplied by 2^-scale first (no
// multiply for scale 0) and saturated to the target type; the kernels check
// nothing and need count >= 1 (the shift kernel count >= 0 and shift 1..32).
//
//   NaN results: 0 in the truncating/nearest forms; the upper bound (127,
//   255, 32767, 2147483647) in the half-away forms, 0 for uint16.
//   MXCSR: the nearest forms switch to round to nearest when the caller's
//   rounding differs; the half-away forms add their constant under the
//   caller's rounding (toward zero or down sends the float forms' exact
//   halves toward zero). The caller's value comes back by the rule of
//   float_to_int_shared.h. The shift kernel leaves MXCSR alone.
//   In place: dst == src converts as separate arrays would; any other
//   overlap is not supported.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

// The kernels whose loops differ from SSE3 on: int8 prefetches the source,
// the 16-bit kernels align the destination, take blocks of 16 where both
// arrays are aligned and read misaligned sources with lddqu.
#define ZEL32_NARROW_KERNELS(X, context)                                                                  \
    X(context, void, float_to_int8_kernel, (const float* src, int8_t* dst, int count, int nearest, int scale)) \
    X(context, void, float_to_int16_kernel, (const float* src, int16_t* dst, int count, int nearest, int scale)) \
    X(context, void, float_to_uint16_kernel, (const float* src, uint16_t* dst, int count, int nearest, int scale))

// uint8 prefetches from SSSE3 on.
#define ZEL32_NARROW_UINT8_KERNELS(X, context) \
    X(context, void, float_to_uint8_kernel, (const float* src, uint8_t* dst, int count, int nearest, int scale))

// The kernels every SIMD path takes from SSE2.
#define ZEL32_NARROW_SSE2_KERNELS(X, context)                                                               \
    X(context, void, double_to_int32_kernel, (const double* src, int32_t* dst, int count, int nearest, int scale)) \
    X(context, void, float_to_int8_half_away_kernel, (const float* src, int8_t* dst, int count, int scale))       \
    X(context, void, float_to_uint8_half_away_kernel, (const float* src, uint8_t* dst, int count, int scale))     \
    X(context, void, float_to_int16_half_away_kernel, (const float* src, int16_t* dst, int count, int scale))     \
    X(context, void, float_to_uint16_half_away_kernel, (const float* src, uint16_t* dst, int count, int scale))   \
    X(context, void, double_to_int32_half_away_kernel, (const double* src, int32_t* dst, int count, int scale))   \
    X(context, void, int64_to_int32_shift_kernel, (const int64_t* src, int32_t* dst, int count, int shift))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_NARROW_KERNELS, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_NARROW_UINT8_KERNELS, sse2, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_NARROW_SSE2_KERNELS, sse2)

ZEL32_FORWARD_ROUTINES(ZEL32_NARROW_KERNELS, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_NARROW_UINT8_KERNELS, sse2, sse3)
ZEL32_FORWARD_ROUTINES(ZEL32_NARROW_UINT8_KERNELS, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_NARROW_SSE2_KERNELS, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
