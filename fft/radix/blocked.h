// The medium-order complex transforms of the SIMD paths: radix-4 passes over
// the blocked layout and the fused transforms that read the source in
// bit-reversed order (the permutations in 4 x 4 blocks that come before the
// passes are fft/bitrev/bitrev.h's).
//
// BlockedComplexLayout: N points in the bytes of N ComplexFloat, as N/4
// groups of 32 bytes; group g holds re(4g) .. re(4g+3), then im(4g) ..
// im(4g+3). Between passes the data stay in this layout, so the butterflies
// are plain 4-wide multiplies and adds on aligned vectors; only the first
// stage (interleaved to blocked) and the last pass (blocked to interleaved)
// shuffle.
//
// None of these routines checks anything: the entry points pass a power of
// two N of at least 8 (32 for the radix passes), tables built for log2(N)
// on the same path, and a 16-byte aligned work area of 8N bytes.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_FFT_BLOCKED_ROUTINES(X, context)                                                             \
    X(context, void, fft_radix_passes_forward,                                                              \
      (ComplexFloat * data, int n, const float* twiddles, float* work, int flag))                          \
    X(context, void, fft_radix_passes_inverse,                                                              \
      (ComplexFloat * data, int n, const float* twiddles, float* work, int flag))                          \
    X(context, void, fft_medium_forward,                                                                    \
      (const ComplexFloat* src, ComplexFloat* dst, int n, const float* twiddles, const int32_t* bitrev_table, \
       float* work))                                                                                        \
    X(context, void, fft_medium_inverse,                                                                    \
      (const ComplexFloat* src, ComplexFloat* dst, int n, const float* twiddles, const int32_t* bitrev_table, \
       float* work))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FFT_BLOCKED_ROUTINES, sse2, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 code: the later instruction sets
// add nothing these kernels use.
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_BLOCKED_ROUTINES, ssse3, sse41, avx)

}  // namespace zel32
