// Double-precision windows of the FIR design, weighting a vector in place:
// Hamming, Hann, Blackman (with a parameter, or with the parameter that
// zeroes the second and second-to-last weights) and Bartlett. No export
// reaches them. Element k and element len−1−k get the same weight; the
// middle element of an odd length keeps its value.
//
// The SIMD paths also carry kernels that no routine calls: out-of-place
// real and complex (ComplexDouble) forms of the Hamming, Hann and Bartlett
// kernels and a complex Blackman kernel. They check nothing: len >= 2,
// 1 <= count <= half the vector. For an odd len the out-of-place ones copy
// the middle element unweighted.
#pragma once

#include "common/element_types.h"
#include "common/routines.h"
#include "frame/paths.h"

// Checks: p null (STATUS_NULL_POINTER), then len < 3 (STATUS_BAD_SIZE); the
// optimal Blackman tests len < 4 (STATUS_BAD_SIZE) before the pointer.
#define ZEL32_DOUBLE_WINDOW_ENTRIES(X, context)                                    \
    X(context, Status, window_hamming_double, (double* p, int len))                \
    X(context, Status, window_hann_double, (double* p, int len))                   \
    X(context, Status, window_blackman_double, (double* p, int len, double alpha)) \
    X(context, Status, window_blackman_optimal_double, (double* p, int len))       \
    X(context, Status, window_bartlett_double, (double* p, int len))

// The kernels with the same arguments on every SIMD path. Blackman and
// Bartlett are one code on all of them: with y_k = 0.5·cos kθ from yPrev =
// 0.5·cos θ and twoCos = 2·cos θ (twoCos2 = 2·cos 2θ), the Blackman weight is
// (α + 0.5 − y_k) − 4α·y_k²; the Bartlett weights are 0, d, 2d, ... by
// repeated addition. The complex Hamming and Hann kernels in place (w_k =
// A − B·cos kθ, yPrev = B·cos θ) are built as the real ones below. half =
// len >> 1 elements per end; count elements per end where a kernel takes a
// count.
#define ZEL32_DOUBLE_WINDOW_KERNELS(X, context)                                                              \
    X(context, void, window_blackman_double_kernel,                                                        \
      (const double* src, const double* srcLast, double* dst, double* dstLast, int len, double alpha,     \
       double yPrev, double twoCos, double twoCos2))                                                      \
    X(context, void, window_bartlett_double_kernel, (double* p, double* last, int half, double d))        \
    X(context, void, window_bartlett_double_copy,                                                          \
      (const double* src, const double* srcLast, double* dst, double* dstLast, int len, double d))        \
    X(context, void, window_bartlett_complex_double, (ComplexDouble* p, ComplexDouble* last, int count, double d)) \
    X(context, void, window_bartlett_complex_double_copy,                                                  \
      (const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst, ComplexDouble* dstLast, \
       int len, double d))                                                                                \
    X(context, void, window_blackman_complex_double_kernel,                                                \
      (const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst, ComplexDouble* dstLast, \
       int len, double alpha, double yPrev, double twoCos))                                                \
    X(context, void, window_hamming_complex_double,                                                        \
      (ComplexDouble* p, ComplexDouble* last, int count, double twoCos, double yPrev))                    \
    X(context, void, window_hann_complex_double,                                                           \
      (ComplexDouble* p, ComplexDouble* last, int count, double twoCos, double yPrev))

// Hamming (A = 0.54, B = 0.46) and Hann (A = B = 0.5), w_k = A − B·cos kθ,
// from yPrev = B·cos θ and twoCos = 2·cos θ. The SSE2 path (and SSSE3,
// SSE4.1, AVX) runs real vectors in two lanes of step 2θ (twoCos2 = 2·cos 2θ)
// and complex ones element by element with the same y in both lanes.
#define ZEL32_DOUBLE_WINDOW_LANE_KERNELS(X, context)                                                         \
    X(context, void, window_hamming_double_kernel,                                                         \
      (double* p, double* last, int half, double twoCos2, double yPrev, double twoCos))                   \
    X(context, void, window_hann_double_kernel,                                                            \
      (double* p, double* last, int half, double twoCos2, double yPrev, double twoCos))                   \
    X(context, void, window_hamming_double_copy,                                                           \
      (const double* src, const double* srcLast, double* dst, double* dstLast, int len, double twoCos2,   \
       double yPrev, double twoCos))                                                                      \
    X(context, void, window_hann_double_copy,                                                              \
      (const double* src, const double* srcLast, double* dst, double* dstLast, int len, double twoCos2,   \
       double yPrev, double twoCos))                                                                      \
    X(context, void, window_hamming_complex_double_copy,                                                   \
      (const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst, ComplexDouble* dstLast, \
       int len, double yPrev, double twoCos))                                                             \
    X(context, void, window_hann_complex_double_copy,                                                      \
      (const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst, ComplexDouble* dstLast, \
       int len, double yPrev, double twoCos))

// The same windows on the SSE3 path, complex ones in place included: one
// element per end per step in x87 registers, from the stored first weight
// (0.08 for Hamming, 0 for Hann).
#define ZEL32_DOUBLE_WINDOW_X87_KERNELS(X, context)                                                          \
    X(context, void, window_hamming_double_kernel, (double* p, double* last, int half, double twoCos, double yPrev)) \
    X(context, void, window_hann_double_kernel, (double* p, double* last, int half, double twoCos, double yPrev)) \
    X(context, void, window_hamming_double_copy,                                                           \
      (const double* src, const double* srcLast, double* dst, double* dstLast, int len, double twoCos,    \
       double yPrev))                                                                                     \
    X(context, void, window_hann_double_copy,                                                              \
      (const double* src, const double* srcLast, double* dst, double* dstLast, int len, double twoCos,    \
       double yPrev))                                                                                     \
    X(context, void, window_hamming_complex_double_copy,                                                   \
      (const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst, ComplexDouble* dstLast, \
       int len, double twoCos, double yPrev))                                                             \
    X(context, void, window_hann_complex_double_copy,                                                      \
      (const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst, ComplexDouble* dstLast, \
       int len, double twoCos, double yPrev))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_DOUBLE_WINDOW_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_DOUBLE_WINDOW_KERNELS, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_DOUBLE_WINDOW_LANE_KERNELS, sse2, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_DOUBLE_WINDOW_X87_KERNELS, sse3)

// The SSE4.1 and AVX slots run the SSSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_DOUBLE_WINDOW_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_DOUBLE_WINDOW_KERNELS, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_DOUBLE_WINDOW_LANE_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
