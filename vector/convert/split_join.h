// Complex split and join: real parts out of interleaved complex floats,
// both parts out, and complex floats built from two arrays (either may be
// absent, its part then +0.0). Everything moves bits; no arithmetic.
// The SIMD objects also carry the same movers for 8-byte parts (complex
// doubles or any 8-byte items, streaming above a per-path size) and for
// 16-bit parts (complex 16-bit integers).
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_SPLIT_JOIN_ENTRIES(X, context)                                                        \
    X(context, Status ZEL32_CALL, extract_real_parts, (const ComplexFloat* src, float* dst, int count)) \
    X(context, Status ZEL32_CALL, split_complex, (const ComplexFloat* src, float* re, float* im, int count)) \
    X(context, Status ZEL32_CALL, join_complex, (const float* re, const float* im, ComplexFloat* dst, int count))

// The float movers behind the entries, and the 16-bit movers, which take
// count pairs of int16 (real, imaginary) on the complex side.
#define ZEL32_SPLIT_JOIN_KERNELS(X, context)                                                          \
    X(context, void, extract_real_parts_kernel, (const ComplexFloat* src, float* dst, int count))     \
    X(context, void, extract_imag_parts_kernel, (const ComplexFloat* src, float* dst, int count))     \
    X(context, void, join_complex_kernel, (const float* re, const float* im, ComplexFloat* dst, int count)) \
    X(context, void, join_real_zero_kernel, (const float* re, ComplexFloat* dst, int count))          \
    X(context, void, join_zero_imag_kernel, (const float* im, ComplexFloat* dst, int count))          \
    X(context, void, extract_real_parts_i16_kernel, (const int16_t* src, int16_t* dst, int count))    \
    X(context, void, extract_imag_parts_i16_kernel, (const int16_t* src, int16_t* dst, int count))    \
    X(context, void, join_complex_i16_kernel, (const int16_t* re, const int16_t* im, int16_t* dst, int count)) \
    X(context, void, join_real_zero_i16_kernel, (const int16_t* re, int16_t* dst, int count))         \
    X(context, void, join_zero_imag_i16_kernel, (const int16_t* im, int16_t* dst, int count))

// 8-byte parts: src/dst of count 16-byte items on the complex side, count
// 8-byte items on the other.
#define ZEL32_SPLIT_JOIN_F64_KERNELS(X, context)                                          \
    X(context, void, extract_real_parts_f64_kernel, (const void* src, void* dst, int count)) \
    X(context, void, join_complex_f64_kernel, (const void* re, const void* im, void* dst, int count))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_SPLIT_JOIN_ENTRIES, generic, sse2)
ZEL32_DECLARE_ROUTINES(ZEL32_SPLIT_JOIN_KERNELS, sse2)
ZEL32_DECLARE_ROUTINES(ZEL32_SPLIT_JOIN_F64_KERNELS, sse2, sse3, ssse3)

// Every SIMD path runs the SSE2 entries and movers; only the streaming
// thresholds of the 8-byte movers differ, so those are built per path, and
// the SSE4.1 and AVX slots run the SSSE3 ones.
ZEL32_FORWARD_ROUTINES(ZEL32_SPLIT_JOIN_ENTRIES, sse2, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_SPLIT_JOIN_KERNELS, sse2, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_SPLIT_JOIN_F64_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
