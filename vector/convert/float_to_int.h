// Float to int32: float_to_int32_scaled multiplies each element by
// 2^-scale, rounds it by the requested mode and saturates it to the int32
// range, on every path. The SIMD paths run two kernels; the pieces they
// share with the narrow conversions are in float_to_int_shared.h.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_FLOAT_TO_INT_ENTRIES(X, context)            \
    X(context, Status ZEL32_CALL, float_to_int32_scaled, \
      (const float* src, int32_t* dst, int count, RoundMode mode, int scale))

// nearest: 0 truncates toward zero, any other value rounds to nearest even.
#define ZEL32_FLOAT_TO_INT_KERNELS(X, context) \
    X(context, void, float_to_int32_kernel, (const float* src, int32_t* dst, int count, int nearest, int scale))

#define ZEL32_FLOAT_TO_INT_HALF_AWAY_KERNELS(X, context) \
    X(context, void, float_to_int32_half_away_kernel, (const float* src, int32_t* dst, int count, int scale))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FLOAT_TO_INT_ENTRIES, generic, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_FLOAT_TO_INT_KERNELS, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_FLOAT_TO_INT_HALF_AWAY_KERNELS, sse2)

// From SSE3 on the kernel reads misaligned sources with lddqu, and the
// later slots run the SSE3 entry; the half-away kernel is SSE2's on every
// SIMD path.
ZEL32_FORWARD_ROUTINES(ZEL32_FLOAT_TO_INT_ENTRIES, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_FLOAT_TO_INT_KERNELS, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_FLOAT_TO_INT_HALF_AWAY_KERNELS, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
