// Complex transforms of split data on the SIMD paths: the N points held as
// two float arrays, real parts in one and imaginary parts in the other. The
// same tables, butterflies and work buffer as the interleaved kernels of
// fft/radix/blocked.h, with the same results bit for bit; only the loads of
// the first stage and the stores of the last pass differ.
//
// fft_medium_split_*: the whole transform of N >= 8 points (N = 8 reads no
// table and no work buffer); the first stage reads the inputs in
// bit-reversed order through the BitrevIndexTable. Every input is read
// before any output is written, so the outputs may be the inputs or overlap
// them in any way.
// fft_radix_passes_split_*: N >= 32 points already in bit-reversed order,
// transformed in place into natural order.
//
// Both need the TwiddleBlocks4 table of log2(N) built for the path that
// runs and a 16-byte aligned work buffer of 8N bytes apart from the data;
// the arrays need only float alignment. Nothing is checked or scaled, and
// nothing in the library calls them.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_FFT_SPLIT_ROUTINES(X, context)                                                                  \
    X(context, void, fft_medium_split_forward,                                                               \
      (const float* src_re, const float* src_im, float* dst_re, float* dst_im, int n, const float* twiddles, \
       const int32_t* bitrev_table, float* work))                                                            \
    X(context, void, fft_medium_split_inverse,                                                               \
      (const float* src_re, const float* src_im, float* dst_re, float* dst_im, int n, const float* twiddles, \
       const int32_t* bitrev_table, float* work))                                                            \
    X(context, void, fft_radix_passes_split_forward,                                                         \
      (float* re, float* im, int n, const float* twiddles, float* work))                                     \
    X(context, void, fft_radix_passes_split_inverse,                                                         \
      (float* re, float* im, int n, const float* twiddles, float* work))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FFT_SPLIT_ROUTINES, sse2, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 code, as for the interleaved
// kernels.
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_SPLIT_ROUTINES, ssse3, sse41, avx)

}  // namespace zel32
