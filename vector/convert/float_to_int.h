// Float to int32: float_to_int32_scaled multiplies each element by
// 2^-scale, rounds it by the requested mode and saturates it to the int32
// range, on every path. The SIMD paths run two kernels; the pieces they
// share with the other float-to-integer kernels are in float_to_int_simd.h.
#pragma once

#include "frame/paths.h"

namespace zel32 {

#define ZEL32_DECLARE_FLOAT_TO_INT \
    Status ZEL32_CALL float_to_int32_scaled(const float* src, int32_t* dst, int count, RoundMode mode, int scale);

// nearest: 0 truncates toward zero, any other value rounds to nearest even.
#define ZEL32_DECLARE_FLOAT_TO_INT_KERNEL \
    void float_to_int32_kernel(const float* src, int32_t* dst, int count, int nearest, int scale);

namespace generic { ZEL32_DECLARE_FLOAT_TO_INT }
namespace sse2 {
ZEL32_DECLARE_FLOAT_TO_INT ZEL32_DECLARE_FLOAT_TO_INT_KERNEL
void float_to_int32_half_away_kernel(const float* src, int32_t* dst, int count, int scale);
}
// From SSE3 on the kernel reads misaligned sources with lddqu; the
// half-away kernel is SSE2's on every SIMD path.
namespace sse3 {
ZEL32_DECLARE_FLOAT_TO_INT ZEL32_DECLARE_FLOAT_TO_INT_KERNEL
using sse2::float_to_int32_half_away_kernel;
}
#undef ZEL32_DECLARE_FLOAT_TO_INT
#undef ZEL32_DECLARE_FLOAT_TO_INT_KERNEL

#define ZEL32_USE_FLOAT_TO_INT(from) \
    using from::float_to_int32_scaled; using from::float_to_int32_kernel; using from::float_to_int32_half_away_kernel;
namespace ssse3 { ZEL32_USE_FLOAT_TO_INT(sse3) }
namespace sse41 { ZEL32_USE_FLOAT_TO_INT(sse3) }
namespace avx { ZEL32_USE_FLOAT_TO_INT(sse3) }
#undef ZEL32_USE_FLOAT_TO_INT

}  // namespace zel32
