// Complex split and join: real parts out of interleaved complex floats,
// both parts out, and complex floats built from two arrays (either may be
// absent, its part then +0.0). Everything moves bits; no arithmetic.
// The SIMD objects also carry the same movers for 8-byte parts (complex
// doubles or any 8-byte items, streaming above a per-path size) and for
// 16-bit parts (complex 16-bit integers).
#pragma once

#include "frame/paths.h"

namespace zel32 {

// src, re, im (STATUS_NULL_POINTER), then the count.
Status check_split_args(const void* src, const void* re, const void* im, int count);
// dst, then the count, then re and im both absent (STATUS_NULL_POINTER).
Status check_join_args(const void* re, const void* im, const void* dst, int count);

#define ZEL32_DECLARE_SPLIT_JOIN                                                                   \
    Status ZEL32_CALL extract_real_parts(const ComplexFloat* src, float* dst, int count);          \
    Status ZEL32_CALL split_complex(const ComplexFloat* src, float* re, float* im, int count);     \
    Status ZEL32_CALL join_complex(const float* re, const float* im, ComplexFloat* dst, int count);

// The 16-bit movers take count pairs of int16 (real, imaginary) on the
// complex side.
#define ZEL32_DECLARE_SPLIT_JOIN_KERNELS                                                             \
    void extract_real_parts_kernel(const ComplexFloat* src, float* dst, int count);                  \
    void extract_imag_parts_kernel(const ComplexFloat* src, float* dst, int count);                  \
    void join_complex_kernel(const float* re, const float* im, ComplexFloat* dst, int count);        \
    void join_real_zero_kernel(const float* re, ComplexFloat* dst, int count);                       \
    void join_zero_imag_kernel(const float* im, ComplexFloat* dst, int count);                       \
    void extract_real_parts_i16_kernel(const int16_t* src, int16_t* dst, int count);                 \
    void extract_imag_parts_i16_kernel(const int16_t* src, int16_t* dst, int count);                 \
    void join_complex_i16_kernel(const int16_t* re, const int16_t* im, int16_t* dst, int count);     \
    void join_real_zero_i16_kernel(const int16_t* re, int16_t* dst, int count);                      \
    void join_zero_imag_i16_kernel(const int16_t* im, int16_t* dst, int count);

// 8-byte parts: src/dst of count 16-byte items on the complex side, count
// 8-byte items on the other.
#define ZEL32_DECLARE_SPLIT_JOIN_F64                                                 \
    void extract_real_parts_f64_kernel(const void* src, void* dst, int count);       \
    void join_complex_f64_kernel(const void* re, const void* im, void* dst, int count);

#define ZEL32_USE_SPLIT_JOIN(from)                                                               \
    using from::extract_real_parts; using from::split_complex; using from::join_complex;         \
    using from::extract_real_parts_kernel; using from::extract_imag_parts_kernel;                \
    using from::join_complex_kernel; using from::join_real_zero_kernel;                          \
    using from::join_zero_imag_kernel; using from::extract_real_parts_i16_kernel;                \
    using from::extract_imag_parts_i16_kernel; using from::join_complex_i16_kernel;              \
    using from::join_real_zero_i16_kernel; using from::join_zero_imag_i16_kernel;

namespace generic { ZEL32_DECLARE_SPLIT_JOIN }
namespace sse2 { ZEL32_DECLARE_SPLIT_JOIN ZEL32_DECLARE_SPLIT_JOIN_KERNELS ZEL32_DECLARE_SPLIT_JOIN_F64 }
// Every SIMD path runs the SSE2 movers; only the streaming thresholds of the
// 8-byte movers differ, so those are built per path.
namespace sse3 { ZEL32_USE_SPLIT_JOIN(sse2) ZEL32_DECLARE_SPLIT_JOIN_F64 }
namespace ssse3 { ZEL32_USE_SPLIT_JOIN(sse2) ZEL32_DECLARE_SPLIT_JOIN_F64 }
namespace sse41 {
ZEL32_USE_SPLIT_JOIN(ssse3)
using ssse3::extract_real_parts_f64_kernel; using ssse3::join_complex_f64_kernel;
}
namespace avx {
ZEL32_USE_SPLIT_JOIN(ssse3)
using ssse3::extract_real_parts_f64_kernel; using ssse3::join_complex_f64_kernel;
}
#undef ZEL32_DECLARE_SPLIT_JOIN
#undef ZEL32_DECLARE_SPLIT_JOIN_KERNELS
#undef ZEL32_DECLARE_SPLIT_JOIN_F64
#undef ZEL32_USE_SPLIT_JOIN

}  // namespace zel32
