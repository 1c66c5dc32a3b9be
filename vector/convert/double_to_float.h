// Double to float with saturation: values beyond the float range become
// plus or minus FLT_MAX instead of infinities, on every path. The SIMD
// objects also carry widening kernels (float to double, int16 to double and
// to float, with or without a scale factor) that stream large outputs.
#pragma once

#include "frame/paths.h"

namespace zel32 {

#define ZEL32_DECLARE_DOUBLE_TO_FLOAT \
    Status ZEL32_CALL double_to_float_saturate(const double* src, float* dst, int count);

// The scale factor is read once, through its pointer, before the loop.
#define ZEL32_DECLARE_WIDEN                                                                      \
    void float_to_double_kernel(const float* src, double* dst, int count);                       \
    void int16_to_double_scaled_kernel(const int16_t* src, double* dst, int count, const double* scale); \
    void int16_to_double_plain_kernel(const int16_t* src, double* dst, int count);               \
    void int16_to_float_scaled_kernel(const int16_t* src, float* dst, int count, const float* scale); \
    void int16_to_float_plain_kernel(const int16_t* src, float* dst, int count);

namespace generic { ZEL32_DECLARE_DOUBLE_TO_FLOAT }
namespace sse2 {
ZEL32_DECLARE_DOUBLE_TO_FLOAT ZEL32_DECLARE_WIDEN
void double_to_float_kernel(const double* src, float* dst, int count);
}
// Every SIMD path converts with the SSE2 kernel; the widening kernels differ
// in their streaming thresholds.
namespace sse3 {
using sse2::double_to_float_saturate; using sse2::double_to_float_kernel;
ZEL32_DECLARE_WIDEN
}
namespace ssse3 {
using sse2::double_to_float_saturate; using sse2::double_to_float_kernel;
ZEL32_DECLARE_WIDEN
}
#undef ZEL32_DECLARE_DOUBLE_TO_FLOAT
#undef ZEL32_DECLARE_WIDEN

#define ZEL32_USE_DOUBLE_TO_FLOAT(from)                                                       \
    using from::double_to_float_saturate; using from::double_to_float_kernel;                 \
    using from::float_to_double_kernel; using from::int16_to_double_scaled_kernel;            \
    using from::int16_to_double_plain_kernel; using from::int16_to_float_scaled_kernel;       \
    using from::int16_to_float_plain_kernel;
namespace sse41 { ZEL32_USE_DOUBLE_TO_FLOAT(ssse3) }
namespace avx { ZEL32_USE_DOUBLE_TO_FLOAT(ssse3) }
#undef ZEL32_USE_DOUBLE_TO_FLOAT

}  // namespace zel32
