// Hann, Hamming and Blackman windows applied in place to float and complex
// vectors. Element k and element len - 1 - k get the same weight, the cosine
// of k * 2 pi / (len - 1) coming from a recurrence seeded with one runtime
// cosine per call (two on the paths that step the sequence by 2 theta).
//
// The generic path rotates (cos, sin) by theta at x87 working precision.
// The SIMD paths run the kernels below: the two-lane kernels carry the
// sequence B cos k theta in double lanes; the block kernels step it in
// scalar working precision, round four values at a time to float and weigh
// four pairs per step in single precision, or run one scalar loop above
// kDesignTuning[path].WINDOW_BLOCK_MAX_PAIRS pairs. The *_block_copy_kernel twins
// weigh a source into a separate destination; no export calls them.
//
// Kernel arguments: element 0 and the last element of each vector (the same
// vector for source and destination in place), len or the number of pairs
// (len >> 1), B cos theta (bc; Blackman: half_c = 0.5 cos theta), 2 cos theta
// (two_c) and, for the two-lane float kernels, 2 cos 2 theta (two_cos2). The
// kernels check nothing: the vector holds at least one pair.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_WINDOW_ENTRIES(X, context)                                                                \
    X(context, Status ZEL32_CALL, window_hann_float, (float* srcdst, int len))                          \
    X(context, Status ZEL32_CALL, window_hann_complex, (ComplexFloat* srcdst, int len))                 \
    X(context, Status ZEL32_CALL, window_hamming_float, (float* srcdst, int len))                       \
    X(context, Status ZEL32_CALL, window_hamming_complex, (ComplexFloat* srcdst, int len))              \
    X(context, Status ZEL32_CALL, window_blackman_float, (float* srcdst, int len, float alpha))         \
    X(context, Status ZEL32_CALL, window_blackman_complex, (ComplexFloat* srcdst, int len, float alpha))

#define ZEL32_WINDOW_KERNELS(X, context)                                                                     \
    X(context, void, hann_float_kernel,                                                                      \
      (const float* src, const float* src_last, float* dst, float* dst_last, int len, double bc, double two_c, \
       double two_cos2))                                                                                     \
    X(context, void, hamming_float_kernel,                                                                   \
      (const float* src, const float* src_last, float* dst, float* dst_last, int len, double bc, double two_c, \
       double two_cos2))                                                                                     \
    X(context, void, hann_complex_kernel,                                                                    \
      (const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst, ComplexFloat* dst_last,      \
       int len, double bc, double two_c))                                                                    \
    X(context, void, hamming_complex_kernel,                                                                 \
      (const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst, ComplexFloat* dst_last,      \
       int len, double bc, double two_c))                                                                    \
    X(context, void, hann_float_block_kernel, (float* buf, float* buf_last, int pairs, double bc, double two_c)) \
    X(context, void, hamming_float_block_kernel,                                                             \
      (float* buf, float* buf_last, int pairs, double bc, double two_c))                                     \
    X(context, void, hann_complex_block_kernel,                                                              \
      (ComplexFloat* buf, ComplexFloat* buf_last, int pairs, double bc, double two_c))                       \
    X(context, void, hamming_complex_block_kernel,                                                           \
      (ComplexFloat* buf, ComplexFloat* buf_last, int pairs, double bc, double two_c))                       \
    X(context, void, blackman_float_block_kernel,                                                            \
      (float* buf, float* buf_last, float alpha, int pairs, double half_c, double two_c))                    \
    X(context, void, blackman_complex_block_kernel,                                                          \
      (ComplexFloat* buf, ComplexFloat* buf_last, float alpha, int pairs, double half_c, double two_c))      \
    X(context, void, hann_float_block_copy_kernel,                                                           \
      (const float* src, const float* src_last, float* dst, float* dst_last, int len, double bc, double two_c)) \
    X(context, void, hamming_float_block_copy_kernel,                                                        \
      (const float* src, const float* src_last, float* dst, float* dst_last, int len, double bc, double two_c)) \
    X(context, void, hann_complex_block_copy_kernel,                                                         \
      (const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst, ComplexFloat* dst_last,      \
       int len, double bc, double two_c))                                                                    \
    X(context, void, hamming_complex_block_copy_kernel,                                                      \
      (const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst, ComplexFloat* dst_last,      \
       int len, double bc, double two_c))                                                                    \
    X(context, void, blackman_float_block_copy_kernel,                                                       \
      (const float* src, const float* src_last, float* dst, float* dst_last, float alpha, int len,            \
       double half_c, double two_c))                                                                         \
    X(context, void, blackman_complex_block_copy_kernel,                                                     \
      (const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst, ComplexFloat* dst_last,      \
       float alpha, int len, double half_c, double two_c))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_WINDOW_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_WINDOW_KERNELS, sse2, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 entries and kernels.
ZEL32_FORWARD_ROUTINES(ZEL32_WINDOW_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_WINDOW_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
