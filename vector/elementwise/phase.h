// Phase of complex floats (complex_phase), and the polar form built on it
// and on the magnitude (cartesian_to_polar, exported).
#pragma once

#include "common/args.h"
#include "common/routines.h"
#include "frame/paths.h"
#include "vector/elementwise/magnitude.h"

#define ZEL32_PHASE_ENTRIES(X, context)                                                  \
    X(context, Status, complex_phase, (const ComplexFloat* src, float* phase, int count)) \
    X(context, Status ZEL32_CALL, cartesian_to_polar,                                    \
      (const ComplexFloat* src, float* magnitude, float* phase, int count))

// Kernels take count >= 1.
#define ZEL32_PHASE_KERNELS(X, context)                                                       \
    X(context, void, complex_phase_kernel, (const ComplexFloat* src, float* phase, int count)) \
    X(context, void, phase_from_parts_kernel, (const float* re, const float* im, float* phase, int count))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_PHASE_ENTRIES, generic, sse2)
ZEL32_DECLARE_ROUTINES(ZEL32_PHASE_KERNELS, sse2)

// One SSE2 code serves every SIMD path.
ZEL32_FORWARD_ROUTINES(ZEL32_PHASE_ENTRIES, sse2, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_PHASE_KERNELS, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
