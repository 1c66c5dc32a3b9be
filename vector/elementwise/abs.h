// Absolute value of floats (exported), and the absolute-value kernels for
// doubles and saturating 16- and 32-bit integers that the SIMD objects carry.
#pragma once

#include "vector/elementwise/elementwise.h"

namespace zel32 {

#define ZEL32_DECLARE_ABS \
    Status ZEL32_CALL abs_floats(const float* src, float* dst, int count);

// Kernels: count >= 1, no checks.
#define ZEL32_DECLARE_ABS_KERNELS                                         \
    void abs_floats_kernel(const float* src, float* dst, int count);     \
    void abs_doubles_kernel(const double* src, double* dst, int count);  \
    void abs_int16_sat_kernel(const int16_t* src, int16_t* dst, int count); \
    void abs_int32_sat_kernel(const int32_t* src, int32_t* dst, int count);

namespace generic { ZEL32_DECLARE_ABS }
namespace sse2 { ZEL32_DECLARE_ABS ZEL32_DECLARE_ABS_KERNELS }
namespace sse3 {
ZEL32_DECLARE_ABS ZEL32_DECLARE_ABS_KERNELS
// In place, in general-purpose registers; count <= 0 does nothing.
void abs_doubles_inplace_kernel(double* srcdst, int count);
}
// SSSE3 has its own integer kernels (packed absolute value); the float and
// double code is the SSE3 code.
namespace ssse3 {
using sse3::abs_floats; using sse3::abs_floats_kernel; using sse3::abs_doubles_kernel;
void abs_int16_sat_kernel(const int16_t* src, int16_t* dst, int count);
void abs_int32_sat_kernel(const int32_t* src, int32_t* dst, int count);
}
#undef ZEL32_DECLARE_ABS
#undef ZEL32_DECLARE_ABS_KERNELS

// Paths 4 and 5 run the SSSE3 code.
namespace sse41 {
using ssse3::abs_floats; using ssse3::abs_floats_kernel; using ssse3::abs_doubles_kernel;
using ssse3::abs_int16_sat_kernel; using ssse3::abs_int32_sat_kernel;
}
namespace avx {
using ssse3::abs_floats; using ssse3::abs_floats_kernel; using ssse3::abs_doubles_kernel;
using ssse3::abs_int16_sat_kernel; using ssse3::abs_int32_sat_kernel;
}

}  // namespace zel32
