// Largest and smallest element of a float vector: find_max, find_min.
// The result is always one of the elements; which one is chosen among NaNs
// and signed zeros depends on the path (and on the SIMD paths on where each
// element sits relative to 16- and 32-byte boundaries).
// The SIMD objects also carry the extrema of doubles and of int16 values.
#pragma once

#include "frame/paths.h"
#include "vector/statistics/reduction.h"

namespace zel32 {

#define ZEL32_DECLARE_MINMAX                                                   \
    Status ZEL32_CALL find_max(const float* src, int count, float* result);    \
    Status ZEL32_CALL find_min(const float* src, int count, float* result);

#define ZEL32_DECLARE_MINMAX_KERNELS                                           \
    void max_floats_kernel(const float* src, int count, float* result);        \
    void min_floats_kernel(const float* src, int count, float* result);

#define ZEL32_DECLARE_MINMAX_WIDE                                              \
    void max_doubles_kernel(const double* src, int count, double* result);     \
    void min_doubles_kernel(const double* src, int count, double* result);     \
    void max_int16_kernel(const int16_t* src, int count, int16_t* result);     \
    void min_int16_kernel(const int16_t* src, int count, int16_t* result);

// The double and int16 kernels are one code for paths 1 to 5.
#define ZEL32_USE_MINMAX_WIDE(from)                                            \
    using from::max_doubles_kernel; using from::min_doubles_kernel;            \
    using from::max_int16_kernel; using from::min_int16_kernel;

namespace generic { ZEL32_DECLARE_MINMAX }
namespace sse2 { ZEL32_DECLARE_MINMAX ZEL32_DECLARE_MINMAX_KERNELS ZEL32_DECLARE_MINMAX_WIDE }
namespace sse3 { ZEL32_DECLARE_MINMAX ZEL32_DECLARE_MINMAX_KERNELS ZEL32_USE_MINMAX_WIDE(sse2) }

// Paths 3 to 5 run the SSE3 code.
#define ZEL32_USE_MINMAX(from)                                                 \
    using from::find_max; using from::find_min;                                \
    using from::max_floats_kernel; using from::min_floats_kernel;              \
    ZEL32_USE_MINMAX_WIDE(from)
namespace ssse3 { ZEL32_USE_MINMAX(sse3) }
namespace sse41 { ZEL32_USE_MINMAX(sse3) }
namespace avx { ZEL32_USE_MINMAX(sse3) }

#undef ZEL32_DECLARE_MINMAX
#undef ZEL32_DECLARE_MINMAX_KERNELS
#undef ZEL32_DECLARE_MINMAX_WIDE
#undef ZEL32_USE_MINMAX_WIDE
#undef ZEL32_USE_MINMAX

}  // namespace zel32
