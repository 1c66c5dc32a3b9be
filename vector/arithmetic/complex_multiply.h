// Complex multiplication element by element, without conjugation:
// multiply_complex_inplace (srcdst[k] := srcdst[k] * src[k]) and, on paths
// 2 to 5, the three-operand multiply_complex_kernel
// (dst[k] := src1[k] * src2[k]).
#pragma once

#include "frame/paths.h"

namespace zel32 {

#define ZEL32_DECLARE_COMPLEX_MULTIPLY                                                                     \
    Status ZEL32_CALL multiply_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count); \
    void multiply_complex_inplace_kernel(const ComplexFloat* src, ComplexFloat* srcdst, int count);
#define ZEL32_DECLARE_COMPLEX_MULTIPLY_3                                                                   \
    void multiply_complex_kernel(const ComplexFloat* src1, const ComplexFloat* src2, ComplexFloat* dst, int count);

namespace generic {
Status ZEL32_CALL multiply_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count);
}
namespace sse2 { ZEL32_DECLARE_COMPLEX_MULTIPLY }
namespace sse3 { ZEL32_DECLARE_COMPLEX_MULTIPLY ZEL32_DECLARE_COMPLEX_MULTIPLY_3 }
namespace ssse3 { ZEL32_DECLARE_COMPLEX_MULTIPLY ZEL32_DECLARE_COMPLEX_MULTIPLY_3 }
#undef ZEL32_DECLARE_COMPLEX_MULTIPLY
#undef ZEL32_DECLARE_COMPLEX_MULTIPLY_3

// Paths 4 and 5 run the SSSE3 code.
namespace sse41 {
using ssse3::multiply_complex_inplace; using ssse3::multiply_complex_inplace_kernel; using ssse3::multiply_complex_kernel;
}
namespace avx {
using ssse3::multiply_complex_inplace; using ssse3::multiply_complex_inplace_kernel; using ssse3::multiply_complex_kernel;
}

}  // namespace zel32
