// The recombination passes between the complex spectrum Z of the real data
// read as M = N/2 complex points z[m] = x[2m] + j x[2m+1] and the packed
// real spectrum X (fft/real/real_fft.h), both viewed as M complex slots.
// Slot 0 holds (X[0], X[N/2]) and is the caller's; the passes touch slots 1
// to M - 1, pairing k with M - k (slot M/2 is its own partner).
//
// Forward, in place, with the forward table (B_k, A_k):
//   g = A (b - c) + B (e + d), h = A (e + d) - B (b - c)
//   X[k] = (c + g, h - d), X[M-k] = (b - g, h - e)
// for Z[k] = (b, e), Z[M-k] = (c, d): X[k] = (Z[k] + conj Z[M-k]) / 2 -
// (j/2) exp(-j theta_k) (Z[k] - conj Z[M-k]); slot M/2 becomes conj Z[M/2].
//
// Inverse, src to dst (src may be dst), with the inverse table (C_k, S_k):
//   h = S (c - d) - C (e + f), g = C (c - d) + S (e + f)
//   2Z[k] = ((c + d) + h, (e - f) + g), 2Z[M-k] = ((c + d) - h, g - (e - f))
// for X[k] = (c, e), X[M-k] = (d, f); slot M/2 becomes 2 conj X[M/2]. So dst
// holds twice the half-length spectrum.
//
// Each pair (generic) or step of four bins (SIMD) reads all its inputs
// before it writes. The generic passes take any M, computing each pair in
// the x87 unit and rounding where they store; the SIMD passes need M a
// multiple of 8, the table in groups of four bins on 16 bytes, and compute
// each product, sum and difference in single precision. The direction
// argument (1 forward, -1 inverse) is not read.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_REAL_RECOMBINE_ROUTINES(X, context)                                                              \
    X(context, void, real_fft_recombine_forward, (float* data, int m, int direction, const float* table))      \
    X(context, void, real_fft_recombine_inverse,                                                              \
      (const float* src, float* dst, int m, int direction, const float* table))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_REAL_RECOMBINE_ROUTINES, generic, sse2, sse3, ssse3)
// The SSE4.1 and AVX slots run the SSSE3 passes.
ZEL32_FORWARD_ROUTINES(ZEL32_REAL_RECOMBINE_ROUTINES, ssse3, sse41, avx)

}  // namespace zel32
