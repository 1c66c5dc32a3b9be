// Scaling by a constant, in place: floats, complex elements, doubles.
// The transforms call scale_floats_inplace of their own path for 1/N.
#pragma once

#include "common/args.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_SCALE_ENTRIES(X, context)                                                            \
    X(context, Status ZEL32_CALL, scale_floats_inplace, (float value, float* srcdst, int count))   \
    X(context, Status ZEL32_CALL, scale_complex_inplace, (float re, float im, ComplexFloat* srcdst, int count)) \
    X(context, Status ZEL32_CALL, scale_doubles_inplace, (double value, double* srcdst, int count))

#define ZEL32_SCALE_KERNELS(X, context)                                             \
    X(context, void, scale_floats_kernel, (float value, float* srcdst, int count))  \
    X(context, void, scale_complex_kernel, (float re, float im, ComplexFloat* srcdst, int count)) \
    X(context, void, scale_doubles_kernel, (double value, double* srcdst, int count))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_SCALE_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_SCALE_KERNELS, sse2, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 entries and kernels.
ZEL32_FORWARD_ROUTINES(ZEL32_SCALE_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_SCALE_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
