// Mean of a float vector (compute_mean) and the sums behind it. The order of
// the additions differs between the generic path, the accurate form and the
// fast form (AlgorithmHint HINT_FAST; every other value means accurate), so
// the three may differ in the last bits, and the fast form, adding in single
// precision, can overflow where the others do not.
// The SIMD objects also carry sums of complex floats, doubles, complex
// doubles, int16 and complex int16 values, and a scale-and-saturate helper.
#pragma once

#include "common/element_types.h"
#include "common/routines.h"
#include "frame/paths.h"
#include "vector/statistics/reduction.h"

#define ZEL32_MEAN_ENTRIES(X, context) \
    X(context, Status ZEL32_CALL, compute_mean, (const float* src, int count, float* result, AlgorithmHint hint))

// The sums that prefetch from SSE3 on: one code per path.
#define ZEL32_MEAN_KERNELS(X, context)                                                         \
    X(context, float, mean_floats_kernel, (const float* src, int count, AlgorithmHint hint))   \
    X(context, long double, sum_floats, (const float* src, int count, AlgorithmHint hint))     \
    X(context, long double, sum_floats_fast, (const float* src, int count))                    \
    X(context, void, sum_complex_fast, (const ComplexFloat* src, int count, double* result))   \
    X(context, double, sum_doubles, (const double* src, int count))                            \
    X(context, void, sum_complex_doubles, (const double* src, int count, double* result))      \
    X(context, double, sum_int16, (const int16_t* src, int count))                             \
    X(context, ComplexDouble, sum_complex_int16, (const int16_t* src, int count))

// The x87 sums and the saturating conversion: one SSE2 code for every SIMD
// path.
#define ZEL32_MEAN_SSE2_KERNELS(X, context)                                                     \
    X(context, long double, sum_floats_accurate, (const float* src, int count))                 \
    X(context, void, sum_complex_accurate, (const ComplexFloat* src, int count, double* result)) \
    X(context, int32_t, scale_saturate_int32, (double value, int scale))                        \
    X(context, void, scale_saturate_int32_pair, (double re, double im, int32_t* out, int scale))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_MEAN_ENTRIES, generic, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_MEAN_KERNELS, sse2, sse3)
ZEL32_DECLARE_ROUTINES(ZEL32_MEAN_SSE2_KERNELS, sse2)

// The SSSE3, SSE4.1 and AVX slots run the SSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_MEAN_ENTRIES, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_MEAN_KERNELS, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_MEAN_SSE2_KERNELS, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
