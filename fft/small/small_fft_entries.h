// The named kernels of one path (common/target.h names it) over its dft4
// ... dft32 templates <kInverse, kScaled>(src, dst, factor): the SIMD
// body's (fft/small/small_fft_simd.h), or the generic ones of
// small_fft.cpp.
#pragma once

#include "common/target.h"
#include "fft/small/small_fft.h"
#if ZEL32_TARGET_SIMD
#include "fft/small/small_fft_simd.h"
#endif

// Stamps out four plain functions per size from one macro, turning direction and scaling into
// template arguments so that neither is tested at run time: size 8 inverse scaled becomes
// dft8<true, true>. The unscaled entries still pass 1.0f because the templates share one
// signature; with kScaled false the SIMD bodies never multiply by it. The dft templates must be
// declared before this point, so a source without the SIMD header defines its own ahead of
// including this one, and ZEL32_TARGET must be set before either.
ZEL32_TARGET_BEGIN

#define ZEL32_SMALL_FFT_DEFINE(points)                                                                    \
    void complex_dft##points##_forward(const ComplexFloat* src, ComplexFloat* dst) {                       \
        dft##points<false, false>(src, dst, 1.0f);                                                         \
    }                                                                                                     \
    void complex_dft##points##_forward_scaled(const ComplexFloat* src, ComplexFloat* dst, float factor) { \
        dft##points<false, true>(src, dst, factor);                                                        \
    }                                                                                                     \
    void complex_dft##points##_inverse(const ComplexFloat* src, ComplexFloat* dst) {                       \
        dft##points<true, false>(src, dst, 1.0f);                                                          \
    }                                                                                                     \
    void complex_dft##points##_inverse_scaled(const ComplexFloat* src, ComplexFloat* dst, float factor) { \
        dft##points<true, true>(src, dst, factor);                                                         \
    }

ZEL32_SMALL_FFT_DEFINE(4)
ZEL32_SMALL_FFT_DEFINE(8)
ZEL32_SMALL_FFT_DEFINE(16)
ZEL32_SMALL_FFT_DEFINE(32)

#undef ZEL32_SMALL_FFT_DEFINE

ZEL32_TARGET_END
