// Narrow conversions of the SIMD paths: float to int8, uint8, int16 and
// uint16 and double to int32, each in a form that truncates toward zero
// (nearest 0) or rounds to nearest even (nearest != 0) and a form that
// rounds half away from zero, and a rounding shift from int64 to int32.
// No export calls them. Every element is multiplied by 2^-scale first (no
// multiply for scale 0) and saturated to the target type; the kernels check
// nothing and need count >= 1 (the shift kernel count >= 0 and shift 1..32).
//
//   NaN results: 0 in the truncating/nearest forms; the upper bound (127,
//   255, 32767, 2147483647) in the half-away forms, 0 for uint16.
//   MXCSR: the nearest forms switch to round to nearest when the caller's
//   rounding differs; the half-away forms add their constant under the
//   caller's rounding (toward zero or down sends the float forms' exact
//   halves toward zero). The caller's value comes back by the rule of
//   float_to_int_simd.h. The shift kernel leaves MXCSR alone.
//   In place: dst == src converts as separate arrays would; any other
//   overlap is not supported.
#pragma once

#include "frame/paths.h"

namespace zel32 {

#define ZEL32_DECLARE_NARROW_BY_PATH                                                              \
    void float_to_int8_kernel(const float* src, int8_t* dst, int count, int nearest, int scale);   \
    void float_to_int16_kernel(const float* src, int16_t* dst, int count, int nearest, int scale); \
    void float_to_uint16_kernel(const float* src, uint16_t* dst, int count, int nearest, int scale);
#define ZEL32_DECLARE_UINT8 \
    void float_to_uint8_kernel(const float* src, uint8_t* dst, int count, int nearest, int scale);

namespace sse2 {
ZEL32_DECLARE_NARROW_BY_PATH ZEL32_DECLARE_UINT8
void double_to_int32_kernel(const double* src, int32_t* dst, int count, int nearest, int scale);
void float_to_int8_half_away_kernel(const float* src, int8_t* dst, int count, int scale);
void float_to_uint8_half_away_kernel(const float* src, uint8_t* dst, int count, int scale);
void float_to_int16_half_away_kernel(const float* src, int16_t* dst, int count, int scale);
void float_to_uint16_half_away_kernel(const float* src, uint16_t* dst, int count, int scale);
void double_to_int32_half_away_kernel(const double* src, int32_t* dst, int count, int scale);
void int64_to_int32_shift_kernel(const int64_t* src, int32_t* dst, int count, int shift);
}

// The kernels every SIMD path takes from SSE2.
#define ZEL32_USE_SSE2_NARROW                                                                       \
    using sse2::double_to_int32_kernel; using sse2::float_to_int8_half_away_kernel;                 \
    using sse2::float_to_uint8_half_away_kernel; using sse2::float_to_int16_half_away_kernel;       \
    using sse2::float_to_uint16_half_away_kernel; using sse2::double_to_int32_half_away_kernel;     \
    using sse2::int64_to_int32_shift_kernel;

// From SSE3 on: prefetching for int8, the 16-bit kernels with blocks of 16
// and lddqu loads; uint8 prefetches from SSSE3 on.
namespace sse3 {
ZEL32_DECLARE_NARROW_BY_PATH
using sse2::float_to_uint8_kernel;
ZEL32_USE_SSE2_NARROW
}
namespace ssse3 {
ZEL32_DECLARE_UINT8
using sse3::float_to_int8_kernel; using sse3::float_to_int16_kernel; using sse3::float_to_uint16_kernel;
ZEL32_USE_SSE2_NARROW
}
#undef ZEL32_DECLARE_NARROW_BY_PATH
#undef ZEL32_DECLARE_UINT8
#undef ZEL32_USE_SSE2_NARROW

#define ZEL32_USE_SSSE3_NARROW                                                                      \
    using ssse3::float_to_int8_kernel; using ssse3::float_to_uint8_kernel;                          \
    using ssse3::float_to_int16_kernel; using ssse3::float_to_uint16_kernel;                        \
    using ssse3::double_to_int32_kernel; using ssse3::float_to_int8_half_away_kernel;               \
    using ssse3::float_to_uint8_half_away_kernel; using ssse3::float_to_int16_half_away_kernel;     \
    using ssse3::float_to_uint16_half_away_kernel; using ssse3::double_to_int32_half_away_kernel;   \
    using ssse3::int64_to_int32_shift_kernel;
namespace sse41 { ZEL32_USE_SSSE3_NARROW }
namespace avx { ZEL32_USE_SSSE3_NARROW }
#undef ZEL32_USE_SSSE3_NARROW

}  // namespace zel32
