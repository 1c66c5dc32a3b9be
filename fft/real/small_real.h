// Straight-line real transforms of 1 to 32 points (orders 0 to 5), forward
// (N real samples to the packed spectrum) and inverse, plain and scaled,
// and the per-path tables through which the real transforms reach them and
// the complex kernels of their half-length step.
//
// Every kernel reads exactly src[0..N-1] and writes exactly dst[0..N-1];
// every input is read before the first output is written, so dst may be src
// (no other overlap). Any 4-byte-aligned address serves. Nothing is
// checked. The inverse of the plain forward returns N times the input; the
// scaled forms give the plain result with the factor applied to the first
// addition level. The SIMD paths share one body in scalar single precision,
// so they give the same bits; the generic path computes the same operations
// in the x87 unit and agrees with them to rounding.
#pragma once

#include "common/routines.h"
#include "fft/small/small_fft.h"
#include "frame/paths.h"

namespace zel32 {

// One copy of the single sample, as a 32-bit word: every bit pattern
// arrives unchanged. One routine for all paths and both directions.
#define ZEL32_SMALL_REAL_COPY(X, context) X(context, void, real_dft1, (const float* src, float* dst))

// The kernels without twiddles, which serve both directions.
#define ZEL32_SMALL_REAL_PAIRS(X, context)                                           \
    X(context, void, real_dft2, (const float* src, float* dst))                       \
    X(context, void, real_dft1_scaled, (const float* src, float* dst, float factor)) \
    X(context, void, real_dft2_scaled, (const float* src, float* dst, float factor))

#define ZEL32_SMALL_REAL_KERNELS(X, context)                                                  \
    X(context, void, real_dft4_forward, (const float* src, float* dst))                        \
    X(context, void, real_dft8_forward, (const float* src, float* dst))                        \
    X(context, void, real_dft16_forward, (const float* src, float* dst))                       \
    X(context, void, real_dft32_forward, (const float* src, float* dst))                       \
    X(context, void, real_dft4_forward_scaled, (const float* src, float* dst, float factor))  \
    X(context, void, real_dft8_forward_scaled, (const float* src, float* dst, float factor))  \
    X(context, void, real_dft16_forward_scaled, (const float* src, float* dst, float factor)) \
    X(context, void, real_dft32_forward_scaled, (const float* src, float* dst, float factor)) \
    X(context, void, real_dft4_inverse, (const float* src, float* dst))                        \
    X(context, void, real_dft8_inverse, (const float* src, float* dst))                        \
    X(context, void, real_dft16_inverse, (const float* src, float* dst))                       \
    X(context, void, real_dft32_inverse, (const float* src, float* dst))                       \
    X(context, void, real_dft4_inverse_scaled, (const float* src, float* dst, float factor))  \
    X(context, void, real_dft8_inverse_scaled, (const float* src, float* dst, float factor))  \
    X(context, void, real_dft16_inverse_scaled, (const float* src, float* dst, float factor)) \
    X(context, void, real_dft32_inverse_scaled, (const float* src, float* dst, float factor))

ZEL32_DECLARE_ROUTINES(ZEL32_SMALL_REAL_COPY, generic)
ZEL32_FORWARD_ROUTINES(ZEL32_SMALL_REAL_COPY, generic, sse2, sse3, ssse3, sse41, avx)

// The 2-point and scaled 1-point SIMD kernels are one SSE2 object for
// paths 1 to 5.
ZEL32_DECLARE_ROUTINES(ZEL32_SMALL_REAL_PAIRS, generic, sse2)
ZEL32_FORWARD_ROUTINES(ZEL32_SMALL_REAL_PAIRS, sse2, sse3, ssse3, sse41, avx)

// The SSE4.1 and AVX slots run the SSSE3 copy of the shared body.
ZEL32_DECLARE_ROUTINES(ZEL32_SMALL_REAL_KERNELS, generic, sse2, sse3, ssse3)
ZEL32_FORWARD_ROUTINES(ZEL32_SMALL_REAL_KERNELS, ssse3, sse41, avx)

// The tables: one group of 24 a path, the last path's group first (group g
// serves path 5 - g). In a group, slots 0 to 5 hold the real kernels of
// orders 0 to 5 of the direction, 6 to 11 their scaled forms, 12 to 17 the
// path's complex kernels of orders 0 to 5 of the direction (the entries of
// its group of SMALL_FFT_FORWARD_TABLE or SMALL_FFT_INVERSE_TABLE), 18 to
// 23 their scaled forms. Orders 0 and 1 hold the same real routines in both
// tables.
constexpr int kSmallRealGroupSlots = 24;
constexpr int kSmallRealRealScaled = 6;
constexpr int kSmallRealComplexPlain = 12;
constexpr int kSmallRealComplexScaled = 18;
constexpr int kSmallRealTableEntries = kSmallRealGroupSlots * kPathCount;

extern const SmallFftKernel SMALL_REAL_FFT_FORWARD_TABLE[kSmallRealTableEntries];
extern const SmallFftKernel SMALL_REAL_FFT_INVERSE_TABLE[kSmallRealTableEntries];

namespace {

// The 24 slots of path's group in table.
constexpr const SmallFftKernel* small_real_group(const SmallFftKernel* table, int path) {
    return table + (kPathCount - 1 - path) * kSmallRealGroupSlots;
}

}  // namespace

}  // namespace zel32
