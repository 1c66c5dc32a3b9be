// The sum of two vectors in place: add_floats_inplace,
// srcdst[k] := srcdst[k] + src[k], and add_complex_inplace, the same over
// the 2 * count floats of complex vectors.
#pragma once

#include "common/args.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_ADD_INPLACE_ENTRIES(X, context)                                                      \
    X(context, Status ZEL32_CALL, add_floats_inplace, (const float* src, float* srcdst, int count)) \
    X(context, Status ZEL32_CALL, add_complex_inplace, (const ComplexFloat* src, ComplexFloat* srcdst, int count))

#define ZEL32_ADD_INPLACE_KERNELS(X, context) \
    X(context, void, add_floats_inplace_kernel, (const float* src, float* srcdst, int count))

namespace zel32 {

// The count first, then whatever add_floats of the path answers for the
// 2 * count floats.
Status add_complex_as_floats(Status(ZEL32_CALL* add_floats)(const float*, float*, int), const ComplexFloat* src,
                             ComplexFloat* srcdst, int count);

ZEL32_DECLARE_ROUTINES(ZEL32_ADD_INPLACE_ENTRIES, generic, sse2, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_ADD_INPLACE_KERNELS, sse2, ssse3)

// The SSE3 path adds in place as the SSE2 path does. The SSSE3 path builds
// the same body for its own instruction set (the compiler may order the
// instructions otherwise; the results are the same); the SSE4.1 and AVX
// slots run it.
ZEL32_FORWARD_ROUTINES(ZEL32_ADD_INPLACE_ENTRIES, sse2, sse3)
ZEL32_FORWARD_ROUTINES(ZEL32_ADD_INPLACE_KERNELS, sse2, sse3)
ZEL32_FORWARD_ROUTINES(ZEL32_ADD_INPLACE_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_ADD_INPLACE_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
