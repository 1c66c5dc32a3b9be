// Element-wise float multiplication in place: multiply_floats_inplace,
// srcdst[k] := srcdst[k] * src[k].
#pragma once

#include "common/args.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_MULTIPLY_ENTRIES(X, context) \
    X(context, Status ZEL32_CALL, multiply_floats_inplace, (const float* src, float* srcdst, int count))

#define ZEL32_MULTIPLY_KERNELS(X, context) \
    X(context, void, multiply_floats_inplace_kernel, (const float* src, float* srcdst, int count))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_MULTIPLY_ENTRIES, generic, sse2, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_MULTIPLY_KERNELS, sse2, ssse3)

// The SSE3 path multiplies as the SSE2 path does. The SSSE3 path builds the
// same body for its own instruction set, as the in-place addition does; the
// SSE4.1 and AVX slots run it.
ZEL32_FORWARD_ROUTINES(ZEL32_MULTIPLY_ENTRIES, sse2, sse3)
ZEL32_FORWARD_ROUTINES(ZEL32_MULTIPLY_KERNELS, sse2, sse3)
ZEL32_FORWARD_ROUTINES(ZEL32_MULTIPLY_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_MULTIPLY_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
