// Dot product of two float vectors (dot_product). The generic path sums in
// the x87 unit in index order; the SIMD paths sum in single precision in
// several 4-lane accumulators, in an order that depends on the path, the
// count and the alignment of both operands, so differently aligned copies
// of the same data may differ in the last bits.
// The SSE2 and SSE3 objects also carry a real-by-complex dot product, and
// the SSE2 object a complex-by-complex one.
#pragma once

#include "frame/paths.h"

namespace zel32 {

// Shared by every path: the three pointers, then the count.
Status check_dot_args(const float* a, const float* b, int count, const float* result);

#define ZEL32_DECLARE_DOT                                                                   \
    Status ZEL32_CALL dot_product(const float* a, const float* b, int count, float* result); \
    void dot_product_kernel(const float* a, const float* b, int count, float* result);

#define ZEL32_DECLARE_DOT_REAL_COMPLEX                                                      \
    void dot_real_complex_kernel(const float* a, const ComplexFloat* b, int count, ComplexFloat* result);

namespace generic { ZEL32_DECLARE_DOT }
namespace sse2 {
ZEL32_DECLARE_DOT ZEL32_DECLARE_DOT_REAL_COMPLEX
void dot_complex_kernel(const ComplexFloat* a, const ComplexFloat* b, int count, ComplexFloat* result);
}
namespace sse3 { ZEL32_DECLARE_DOT ZEL32_DECLARE_DOT_REAL_COMPLEX }
namespace ssse3 { ZEL32_DECLARE_DOT }

// Paths 4 and 5 run the SSSE3 code.
namespace sse41 { using ssse3::dot_product; using ssse3::dot_product_kernel; }
namespace avx { using ssse3::dot_product; using ssse3::dot_product_kernel; }

#undef ZEL32_DECLARE_DOT
#undef ZEL32_DECLARE_DOT_REAL_COMPLEX

}  // namespace zel32
