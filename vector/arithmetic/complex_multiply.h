// Complex multiplication element by element, without conjugation:
// multiply_complex_inplace (srcdst[k] := srcdst[k] * src[k]) and, from SSE3
// on, the three-operand multiply_complex_kernel (dst[k] := src1[k] * src2[k]).
#pragma once

#include "common/args.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_COMPLEX_MULTIPLY_ENTRIES(X, context) \
    X(context, Status ZEL32_CALL, multiply_complex_inplace, (const ComplexFloat* src, ComplexFloat* srcdst, int count))

#define ZEL32_COMPLEX_MULTIPLY_KERNELS(X, context) \
    X(context, void, multiply_complex_inplace_kernel, (const ComplexFloat* src, ComplexFloat* srcdst, int count))

// Built from the add-subtract instruction of SSE3.
#define ZEL32_COMPLEX_MULTIPLY_THREE_OPERAND_KERNELS(X, context) \
    X(context, void, multiply_complex_kernel, (const ComplexFloat* src1, const ComplexFloat* src2, ComplexFloat* dst, int count))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_COMPLEX_MULTIPLY_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_COMPLEX_MULTIPLY_KERNELS, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_COMPLEX_MULTIPLY_THREE_OPERAND_KERNELS, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_COMPLEX_MULTIPLY_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_COMPLEX_MULTIPLY_KERNELS, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_COMPLEX_MULTIPLY_THREE_OPERAND_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
