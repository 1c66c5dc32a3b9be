// Mean of a float vector (compute_mean) and the sums behind it. The order of
// the additions differs between the generic path, the accurate form and the
// fast form (AlgorithmHint HINT_FAST; every other value means accurate), so
// the three may differ in the last bits, and the fast form, adding in single
// precision, can overflow where the others do not.
// The SIMD objects also carry sums of complex floats, doubles, complex
// doubles, int16 and complex int16 values, and a scale-and-saturate helper.
#pragma once

#include "common/element_types.h"
#include "frame/paths.h"
#include "vector/statistics/reduction.h"

namespace zel32 {

#define ZEL32_DECLARE_MEAN                                                                        \
    Status ZEL32_CALL compute_mean(const float* src, int count, float* result, AlgorithmHint hint);

// Sums that prefetch on paths 2 to 5: one code per path.
#define ZEL32_DECLARE_MEAN_KERNELS                                                    \
    float mean_floats_kernel(const float* src, int count, AlgorithmHint hint);        \
    long double sum_floats(const float* src, int count, AlgorithmHint hint);          \
    long double sum_floats_fast(const float* src, int count);                         \
    void sum_complex_fast(const ComplexFloat* src, int count, double* result);        \
    double sum_doubles(const double* src, int count);                                 \
    void sum_complex_doubles(const double* src, int count, double* result);           \
    double sum_int16(const int16_t* src, int count);                                  \
    ComplexDouble sum_complex_int16(const int16_t* src, int count);

// Sums and helpers that are one code for paths 1 to 5.
#define ZEL32_DECLARE_MEAN_SHARED                                                     \
    long double sum_floats_accurate(const float* src, int count);                     \
    void sum_complex_accurate(const ComplexFloat* src, int count, double* result);    \
    int32_t scale_saturate_int32(double value, int scale);                            \
    void scale_saturate_int32_pair(double re, double im, int32_t* out, int scale);

#define ZEL32_USE_MEAN_SHARED(from)                                                   \
    using from::sum_floats_accurate; using from::sum_complex_accurate;                \
    using from::scale_saturate_int32; using from::scale_saturate_int32_pair;

namespace generic { ZEL32_DECLARE_MEAN }
namespace sse2 { ZEL32_DECLARE_MEAN ZEL32_DECLARE_MEAN_KERNELS ZEL32_DECLARE_MEAN_SHARED }
namespace sse3 { ZEL32_DECLARE_MEAN ZEL32_DECLARE_MEAN_KERNELS ZEL32_USE_MEAN_SHARED(sse2) }

// Paths 3 to 5 run the SSE3 code.
#define ZEL32_USE_MEAN(from)                                                          \
    using from::compute_mean; using from::mean_floats_kernel; using from::sum_floats; \
    using from::sum_floats_fast; using from::sum_complex_fast; using from::sum_doubles; \
    using from::sum_complex_doubles; using from::sum_int16; using from::sum_complex_int16; \
    ZEL32_USE_MEAN_SHARED(from)
namespace ssse3 { ZEL32_USE_MEAN(sse3) }
namespace sse41 { ZEL32_USE_MEAN(sse3) }
namespace avx { ZEL32_USE_MEAN(sse3) }

#undef ZEL32_DECLARE_MEAN
#undef ZEL32_DECLARE_MEAN_KERNELS
#undef ZEL32_DECLARE_MEAN_SHARED
#undef ZEL32_USE_MEAN_SHARED
#undef ZEL32_USE_MEAN

}  // namespace zel32
