// Dot product of two float vectors (dot_product). The generic path sums in
// the x87 unit in index order; the SIMD paths sum in single precision in
// several 4-lane accumulators, in an order that depends on the path, the
// count and the alignment of both operands, so differently aligned copies
// of the same data may differ in the last bits.
// The SSE2 and SSE3 objects also carry a real-by-complex dot product, and
// the SSE2 object a complex-by-complex one.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_DOT_ENTRIES(X, context) \
    X(context, Status ZEL32_CALL, dot_product, (const float* a, const float* b, int count, float* result))

#define ZEL32_DOT_KERNELS(X, context) \
    X(context, void, dot_product_kernel, (const float* a, const float* b, int count, float* result))

#define ZEL32_DOT_REAL_COMPLEX_KERNELS(X, context) \
    X(context, void, dot_real_complex_kernel, (const float* a, const ComplexFloat* b, int count, ComplexFloat* result))

#define ZEL32_DOT_COMPLEX_KERNELS(X, context) \
    X(context, void, dot_complex_kernel, (const ComplexFloat* a, const ComplexFloat* b, int count, ComplexFloat* result))

namespace zel32 {

// Shared by every path: the three pointers, then the count.
Status check_dot_args(const float* a, const float* b, int count, const float* result);

ZEL32_DECLARE_ROUTINES(ZEL32_DOT_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_DOT_KERNELS, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_DOT_REAL_COMPLEX_KERNELS, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_DOT_COMPLEX_KERNELS, sse2)

// The SSE4.1 and AVX slots run the SSSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_DOT_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_DOT_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
