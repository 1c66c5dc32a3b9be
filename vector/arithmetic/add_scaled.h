// Accumulation of a scaled vector in place: add_scaled_inplace,
// srcdst[k] := srcdst[k] + src[k] * value.
#pragma once

#include "common/args.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_ADD_SCALED_ENTRIES(X, context) \
    X(context, Status ZEL32_CALL, add_scaled_inplace, (const float* src, float value, float* srcdst, int count))

// For src and srcdst both multiples of 4 bytes.
#define ZEL32_ADD_SCALED_KERNELS(X, context) \
    X(context, void, add_scaled_kernel, (const float* src, float value, float* srcdst, int count))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_ADD_SCALED_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_ADD_SCALED_KERNELS, sse2, ssse3)

// The SSE3 entry blocks its own loop by 8 floats and runs the SSE2 kernel;
// the SSSE3 path builds the kernel for its own instruction set, and the
// SSE4.1 and AVX slots run the SSSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_ADD_SCALED_KERNELS, sse2, sse3)
ZEL32_FORWARD_ROUTINES(ZEL32_ADD_SCALED_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_ADD_SCALED_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
