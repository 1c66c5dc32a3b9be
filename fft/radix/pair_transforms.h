// Two-phase transforms of the SSSE3 path (which the SSE4.1 and AVX slots
// run too; the other paths have none): the pair kernels transform two of
// the four stride-4 phases of an array, and a single radix-4 pass combines
// four such transforms into one four times as long.
//
// fft_stride4_pair_*: of 4T interleaved points (or of two float arrays of
// 4T real and imaginary parts), the T-point transforms U of u[i] = z[4i]
// and V of v[i] = z[4i + 1], with the first stage and radix passes of the
// fused kernels, so U and V carry the bits fft_medium_* gives for u and v.
// dst receives 2T points (16T bytes) in the blocked layout: U, then V.
// Points 4i + 2 and 4i + 3 are never read: called on z + 2 points the
// kernels transform the other two phases. T is a power of two of at least
// 32; the tables are the BitrevIndexTable and a TwiddleBlocks4 table of
// this path whose radix-4 sections of spans 16 to T (and for odd log2(T)
// the radix-2 section of span T) serve. The interleaved kernels take src
// and dst equal or disjoint and work in dst when dst is a separate array on
// a 16-byte boundary, else in the 16-byte aligned work buffer of 16T bytes
// (in place, the results overwrite the first 16T bytes of the source). The
// split kernels always work in dst, which must lie on a 16-byte boundary.
//
// fft_radix4_final_*: the radix-4 butterflies of span 4L for k = 0 to
// count - 1 (count a multiple of 4, at most L) over src, 4L points in the
// blocked layout on a 16-byte boundary whose quarter p holds the L-point
// transform of phase p; twiddles is the span-4L section of a TwiddleBlocks4
// table, on a 16-byte boundary. With count = L the result is the 4L-point
// transform, interleaved (dst may be src) or split into two arrays; src is
// only read unless it is dst.
//
// Nothing is checked or scaled, and nothing in the library calls them.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_FFT_PAIR_ROUTINES(X, context)                                                                  \
    X(context, void, fft_stride4_pair_forward,                                                              \
      (const ComplexFloat* src, ComplexFloat* dst, int points, const float* twiddles,                       \
       const int32_t* bitrev_table, float* work))                                                           \
    X(context, void, fft_stride4_pair_inverse,                                                              \
      (const ComplexFloat* src, ComplexFloat* dst, int points, const float* twiddles,                       \
       const int32_t* bitrev_table, float* work))                                                           \
    X(context, void, fft_stride4_pair_split_forward,                                                        \
      (const float* re, const float* im, ComplexFloat* dst, int points, const float* twiddles,              \
       const int32_t* bitrev_table))                                                                        \
    X(context, void, fft_stride4_pair_split_inverse,                                                        \
      (const float* re, const float* im, ComplexFloat* dst, int points, const float* twiddles,              \
       const int32_t* bitrev_table))                                                                        \
    X(context, void, fft_radix4_final_forward,                                                              \
      (const ComplexFloat* src, ComplexFloat* dst, int quarter, int count, const float* twiddles))          \
    X(context, void, fft_radix4_final_inverse,                                                              \
      (const ComplexFloat* src, ComplexFloat* dst, int quarter, int count, const float* twiddles))          \
    X(context, void, fft_radix4_final_split_forward,                                                        \
      (const ComplexFloat* src, float* dst_re, float* dst_im, int quarter, int count, const float* twiddles)) \
    X(context, void, fft_radix4_final_split_inverse,                                                        \
      (const ComplexFloat* src, float* dst_re, float* dst_im, int quarter, int count, const float* twiddles))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FFT_PAIR_ROUTINES, ssse3)
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_PAIR_ROUTINES, ssse3, sse41, avx)

}  // namespace zel32
