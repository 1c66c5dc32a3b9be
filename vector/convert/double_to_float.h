// Double to float with saturation: values beyond the float range become
// plus or minus FLT_MAX instead of infinities, on every path. The widening
// kernels of the SIMD objects are in widen.h.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_DOUBLE_TO_FLOAT_ENTRIES(X, context) \
    X(context, Status ZEL32_CALL, double_to_float_saturate, (const double* src, float* dst, int count))

#define ZEL32_DOUBLE_TO_FLOAT_KERNELS(X, context) \
    X(context, void, double_to_float_kernel, (const double* src, float* dst, int count))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_DOUBLE_TO_FLOAT_ENTRIES, generic, sse2)
ZEL32_DECLARE_ROUTINES(ZEL32_DOUBLE_TO_FLOAT_KERNELS, sse2)

// Every SIMD path converts with the SSE2 kernel.
ZEL32_FORWARD_ROUTINES(ZEL32_DOUBLE_TO_FLOAT_ENTRIES, sse2, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_DOUBLE_TO_FLOAT_KERNELS, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
