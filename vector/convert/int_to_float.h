// Integer to float: int32_to_float_scaled (int32 times 2^-scale, the scale
// clamped so every result is a normal float or zero) on every path. The SIMD
// objects also carry unscaled widening conversions of 8-, 16- and 32-bit
// integers to float and of int32 to double.
#pragma once

#include "frame/paths.h"

namespace zel32 {

// Scales are clamped to this range: 2^-126 is the smallest normal float and
// 2^31 * 2^96 = 2^127 stays below the largest.
constexpr int kIntToFloatScaleMin = -96;
constexpr int kIntToFloatScaleMax = 126;

#define ZEL32_DECLARE_INT_TO_FLOAT \
    Status ZEL32_CALL int32_to_float_scaled(const int32_t* src, float* dst, int count, int scale);

#define ZEL32_DECLARE_WIDEN_TO_FLOAT                                         \
    void int8_to_float_kernel(const int8_t* src, float* dst, int count);     \
    void uint8_to_float_kernel(const uint8_t* src, float* dst, int count);   \
    void int16_to_float_kernel(const int16_t* src, float* dst, int count);   \
    void uint16_to_float_kernel(const uint16_t* src, float* dst, int count); \
    void int32_to_double_kernel(const int32_t* src, double* dst, int count); \
    void int32_to_float_kernel(const int32_t* src, float* dst, int count);

namespace generic { ZEL32_DECLARE_INT_TO_FLOAT }
namespace sse2 { ZEL32_DECLARE_INT_TO_FLOAT ZEL32_DECLARE_WIDEN_TO_FLOAT }
namespace sse3 { ZEL32_DECLARE_INT_TO_FLOAT ZEL32_DECLARE_WIDEN_TO_FLOAT }
namespace ssse3 { ZEL32_DECLARE_INT_TO_FLOAT ZEL32_DECLARE_WIDEN_TO_FLOAT }
#undef ZEL32_DECLARE_INT_TO_FLOAT
#undef ZEL32_DECLARE_WIDEN_TO_FLOAT

// Paths 4 and 5 run the SSSE3 code.
#define ZEL32_USE_INT_TO_FLOAT(from)                                                               \
    using from::int32_to_float_scaled; using from::int8_to_float_kernel;                          \
    using from::uint8_to_float_kernel; using from::int16_to_float_kernel;                         \
    using from::uint16_to_float_kernel; using from::int32_to_double_kernel; using from::int32_to_float_kernel;
namespace sse41 { ZEL32_USE_INT_TO_FLOAT(ssse3) }
namespace avx { ZEL32_USE_INT_TO_FLOAT(ssse3) }
#undef ZEL32_USE_INT_TO_FLOAT

}  // namespace zel32
