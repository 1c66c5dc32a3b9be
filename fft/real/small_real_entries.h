// The named real kernels of one path over real_kernel<Ar, N, inverse,
// scaled> (fft/real/small_real_kernels.h), after the path's arithmetic Ar:
// the SIMD paths' single precision (fft/real/small_real_simd.h), or the x87
// one of small_real.cpp.
#pragma once

#include "common/target.h"
#include "fft/real/small_real.h"
#include "fft/real/small_real_kernels.h"
#if ZEL32_TARGET_SIMD
#include "fft/real/small_real_simd.h"
#endif

ZEL32_TARGET_BEGIN

#define ZEL32_SMALL_REAL_DEFINE(points)                                                            \
    void real_dft##points##_forward(const float* src, float* dst) {                                 \
        real_kernel<Ar, points, false, false>(src, dst, 1.0f);                                      \
    }                                                                                              \
    void real_dft##points##_forward_scaled(const float* src, float* dst, float factor) {           \
        real_kernel<Ar, points, false, true>(src, dst, factor);                                     \
    }                                                                                              \
    void real_dft##points##_inverse(const float* src, float* dst) {                                 \
        real_kernel<Ar, points, true, false>(src, dst, 1.0f);                                       \
    }                                                                                              \
    void real_dft##points##_inverse_scaled(const float* src, float* dst, float factor) {           \
        real_kernel<Ar, points, true, true>(src, dst, factor);                                      \
    }

ZEL32_SMALL_REAL_DEFINE(4)
ZEL32_SMALL_REAL_DEFINE(8)
ZEL32_SMALL_REAL_DEFINE(16)
ZEL32_SMALL_REAL_DEFINE(32)

#undef ZEL32_SMALL_REAL_DEFINE

// The 2-point kernels (both directions alike) and the scaled single
// sample, which only the generic and the SSE2 objects name (the later SIMD
// paths run the SSE2 ones).
#if ZEL32_TARGET_ID <= ZEL32_TARGET_ID_sse2
void real_dft2(const float* src, float* dst) { real_kernel<Ar, 2, false, false>(src, dst, 1.0f); }

void real_dft2_scaled(const float* src, float* dst, float factor) { real_kernel<Ar, 2, false, true>(src, dst, factor); }

void real_dft1_scaled(const float* src, float* dst, float factor) {
    Ar::store(dst, Ar::load(src) * Ar::factor(factor));
}
#endif

ZEL32_TARGET_END
