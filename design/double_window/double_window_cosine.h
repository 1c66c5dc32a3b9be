// Hamming and Hann double windows of the SIMD paths, w_k = A − y_k with
// y_k = B·cos kθ, one code over the path's arithmetic:
// - the SSE2 path (and SSSE3, which the SSE4.1 and AVX slots run) runs real
//   vectors two elements per end per step in two lanes of step 2θ (twoCos2
//   = 2·cos 2θ, from a second runtime cosine) and complex vectors one
//   element per end with the same y in both lanes of SSE2 double;
// - the SSE3 path runs both one element per end per step θ in x87
//   registers, from the stored first weight (0.08 for Hamming, 0 for Hann).
#pragma once

#include "common/target.h"
#include "design/design_x87.h"
#include "design/double_window/double_window.h"
#include "design/double_window/double_window_simd.h"

// 1 where the Hamming and Hann windows run in x87 registers.
#define ZEL32_DOUBLE_WINDOW_X87_COSINE (ZEL32_TARGET_ID == ZEL32_TARGET_ID_sse3)

ZEL32_TARGET_BEGIN

namespace {

// The walks take what a kernel is handed: yPrev = B·c and twoCos = 2c;
// twoCos2 = 2·cos 2θ only where real vectors run in lanes of step 2θ.

// One element per end per step θ in x87 registers, real or complex.
struct X87CosineWalk {
    static constexpr bool kTwoStepLanes = false;
    template <typename F, typename T>
    static void walk(const T* src, const T* srcLast, T* dst, T* dstLast, int steps, double /*twoCos2*/, double yPrev,
                     double twoCos) {
        constexpr long double kOffset = F::kOffset;
        walk_elements<X87Arithmetic>(src, srcLast, dst, dstLast, steps, F::kCosine, yPrev, twoCos, F::kFirstWeight,
                                     [](long double y) { return kOffset - y; });
    }
};

// Real vectors in two lanes of step 2θ, complex ones in SSE2 double lanes.
struct LaneCosineWalk {
    static constexpr bool kTwoStepLanes = true;
    template <typename F>
    static void walk(const double* src, const double* srcLast, double* dst, double* dstLast, int half, double twoCos2,
                     double yPrev, double twoCos) {
        weigh_lane_pairs(src, srcLast, dst, dstLast, half, CosineWeights{F::kOffset},
                         lane_seeds(F::kCosine, yPrev, twoCos), twoCos2);
    }
    template <typename F>
    static void walk(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst, ComplexDouble* dstLast,
                     int steps, double /*twoCos2*/, double yPrev, double twoCos) {
        weigh_complex_lanes(src, srcLast, dst, dstLast, steps, F::kCosine, yPrev, twoCos, CosineWeights{F::kOffset});
    }
};

#if ZEL32_DOUBLE_WINDOW_X87_COSINE
using CosineWalk = X87CosineWalk;
#else
using CosineWalk = LaneCosineWalk;
#endif

template <typename F, typename T>
void cosine_walk(const T* src, const T* srcLast, T* dst, T* dstLast, int steps, double twoCos2, double yPrev,
                 double twoCos) {
    CosineWalk::walk<F>(src, srcLast, dst, dstLast, steps, twoCos2, yPrev, twoCos);
}

// The entries' step: c = cos θ, and where the lanes step by 2θ a second
// runtime cosine for 2·cos 2θ.
template <typename F>
void weigh_cosine(double* p, int len) {
    const double c = cosine(kTwoPi / (len - 1));
    const double two_cos2 = CosineWalk::kTwoStepLanes ? 2 * cosine(kFourPi / (len - 1)) : 0.0;
    cosine_walk<F>(p, p + len - 1, p, p + len - 1, len >> 1, two_cos2,
                   to_double(F::kCosine * static_cast<long double>(c)), 2 * c);
}

void weigh_hamming(double* p, int len) { weigh_cosine<HammingFamily>(p, len); }
void weigh_hann(double* p, int len) { weigh_cosine<HannFamily>(p, len); }

}  // namespace

// The seeds after the count, in the order the path's kernels take them
// (design/double_window/double_window.h): the real kernels' and the
// complex out-of-place ones'; the x87 walk needs no twoCos2.
#if ZEL32_DOUBLE_WINDOW_X87_COSINE
#define ZEL32_REAL_COSINE_SEEDS double twoCos, double yPrev
#define ZEL32_REAL_TWO_COS2 0.0
#define ZEL32_COMPLEX_COPY_SEEDS double twoCos, double yPrev
#else
#define ZEL32_REAL_COSINE_SEEDS double twoCos2, double yPrev, double twoCos
#define ZEL32_REAL_TWO_COS2 twoCos2
#define ZEL32_COMPLEX_COPY_SEEDS double yPrev, double twoCos
#endif

void window_hamming_double_kernel(double* p, double* last, int half, ZEL32_REAL_COSINE_SEEDS) {
    cosine_walk<HammingFamily>(p, last, p, last, half, ZEL32_REAL_TWO_COS2, yPrev, twoCos);
}

void window_hann_double_kernel(double* p, double* last, int half, ZEL32_REAL_COSINE_SEEDS) {
    cosine_walk<HannFamily>(p, last, p, last, half, ZEL32_REAL_TWO_COS2, yPrev, twoCos);
}

void window_hamming_double_copy(const double* src, const double* srcLast, double* dst, double* dstLast, int len,
                                ZEL32_REAL_COSINE_SEEDS) {
    cosine_walk<HammingFamily>(src, srcLast, dst, dstLast, len >> 1, ZEL32_REAL_TWO_COS2, yPrev, twoCos);
    copy_middle(src, dst, len);
}

void window_hann_double_copy(const double* src, const double* srcLast, double* dst, double* dstLast, int len,
                             ZEL32_REAL_COSINE_SEEDS) {
    cosine_walk<HannFamily>(src, srcLast, dst, dstLast, len >> 1, ZEL32_REAL_TWO_COS2, yPrev, twoCos);
    copy_middle(src, dst, len);
}

void window_hamming_complex_double(ComplexDouble* p, ComplexDouble* last, int count, double twoCos, double yPrev) {
    cosine_walk<HammingFamily>(p, last, p, last, count, 0.0, yPrev, twoCos);
}

void window_hann_complex_double(ComplexDouble* p, ComplexDouble* last, int count, double twoCos, double yPrev) {
    cosine_walk<HannFamily>(p, last, p, last, count, 0.0, yPrev, twoCos);
}

void window_hamming_complex_double_copy(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst,
                                        ComplexDouble* dstLast, int len, ZEL32_COMPLEX_COPY_SEEDS) {
    cosine_walk<HammingFamily>(src, srcLast, dst, dstLast, len >> 1, 0.0, yPrev, twoCos);
    copy_middle(src, dst, len);
}

void window_hann_complex_double_copy(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst,
                                     ComplexDouble* dstLast, int len, ZEL32_COMPLEX_COPY_SEEDS) {
    cosine_walk<HannFamily>(src, srcLast, dst, dstLast, len >> 1, 0.0, yPrev, twoCos);
    copy_middle(src, dst, len);
}

#undef ZEL32_REAL_COSINE_SEEDS
#undef ZEL32_REAL_TWO_COS2
#undef ZEL32_COMPLEX_COPY_SEEDS

ZEL32_TARGET_END
