// Element-wise float addition into a separate destination (add_floats) and
// of a constant in place (add_constant_inplace): the additions whose cache
// thresholds differ between the paths (vector/arithmetic_tuning.h). The sum
// of two vectors in place is vector/arithmetic/add_inplace.h.
#pragma once

#include "common/args.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_ADD_ENTRIES(X, context)                                                                 \
    X(context, Status ZEL32_CALL, add_floats, (const float* a, const float* b, float* dst, int count)) \
    X(context, Status ZEL32_CALL, add_constant_inplace, (float value, float* srcdst, int count))

#define ZEL32_ADD_KERNELS(X, context)                                                    \
    X(context, void, add_floats_kernel, (const float* a, const float* b, float* dst, int count)) \
    X(context, void, add_constant_kernel, (float value, float* srcdst, int count))

namespace zel32 {

// a, b, dst, then the count.
Status check_add_floats_args(const float* a, const float* b, const float* dst, int count);

ZEL32_DECLARE_ROUTINES(ZEL32_ADD_ENTRIES, generic, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_ADD_KERNELS, sse2, sse3)

// The SSSE3, SSE4.1 and AVX slots run the SSE3 entries and kernels.
ZEL32_FORWARD_ROUTINES(ZEL32_ADD_ENTRIES, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_ADD_KERNELS, sse3, ssse3, sse41, avx)

}  // namespace zel32
