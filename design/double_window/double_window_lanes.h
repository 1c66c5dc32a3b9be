// Hamming and Hann double windows of the SSE2 path (also built for SSSE3,
// which the SSE4.1 and AVX slots run): real vectors in two lanes of step 2θ,
// complex vectors one element per end with the same y in both lanes.
#pragma once

#include "common/target.h"
#include "design/design_x87.h"
#include "design/double_window/double_window.h"
#include "design/double_window/double_window_simd.h"

// Weighs a vector from both ends at once, so an element and its mirror image get the same cosine
// weight. The entries' step derives its cosines from the length, while the kernels are handed
// theirs; real data then goes through cosine_lane_pairs and complex data through cosine_complex,
// with the family type supplying A and B. In-place kernels pass the same pointers as source and
// destination. The copying kernels also carry over an odd middle element, whose weight A + B is 1.
ZEL32_TARGET_BEGIN

namespace {

// y_k = B·cos kθ, w_k = A − y_k.
template <typename F>
void cosine_lane_pairs(const double* src, const double* srcLast, double* dst, double* dstLast, int half, double twoCos2,
                       double yPrev, double twoCos) {
    // twoCos only builds the four seeds; from there the lanes run on y_{k+2} = 2·cos 2θ·y_k −
    // y_{k−2}, so both cosines must come from the same θ.
    weigh_lane_pairs(src, srcLast, dst, dstLast, half, CosineWeights{F::kOffset}, lane_seeds(F::kCosine, yPrev, twoCos),
                     twoCos2);
}

// steps counts elements per end; the recurrence stays at step θ, so no 2·cos 2θ is needed.
template <typename F>
void cosine_complex(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst, ComplexDouble* dstLast,
                    int steps, double yPrev, double twoCos) {
    weigh_complex_lanes(src, srcLast, dst, dstLast, steps, F::kCosine, yPrev, twoCos, CosineWeights{F::kOffset});
}

// The entries' step: c = cos θ and a second runtime cosine for 2·cos 2θ.
template <typename F>
void weigh_cosine(double* p, int len) {
    // With len = 5, θ is π/2: Hann weighs each end by 0 and 0.5, and the middle stays as it is.
    const double c = cosine(kTwoPi / (len - 1));
    // y_{−1} equals B·cos θ because the cosine is even; the long double product is rounded to
    // double once.
    cosine_lane_pairs<F>(p, p + len - 1, p, p + len - 1, len >> 1, 2 * cosine(kFourPi / (len - 1)),
                         to_double(F::kCosine * static_cast<long double>(c)), 2 * c);
}

void weigh_hamming(double* p, int len) { weigh_cosine<HammingFamily>(p, len); }
void weigh_hann(double* p, int len) { weigh_cosine<HannFamily>(p, len); }

}  // namespace

void window_hamming_double_kernel(double* p, double* last, int half, double twoCos2, double yPrev, double twoCos) {
    cosine_lane_pairs<HammingFamily>(p, last, p, last, half, twoCos2, yPrev, twoCos);
}

void window_hann_double_kernel(double* p, double* last, int half, double twoCos2, double yPrev, double twoCos) {
    cosine_lane_pairs<HannFamily>(p, last, p, last, half, twoCos2, yPrev, twoCos);
}

void window_hamming_double_copy(const double* src, const double* srcLast, double* dst, double* dstLast, int len,
                                double twoCos2, double yPrev, double twoCos) {
    cosine_lane_pairs<HammingFamily>(src, srcLast, dst, dstLast, len >> 1, twoCos2, yPrev, twoCos);
    // Without this, dst would keep its old middle element when len is odd.
    copy_middle(src, dst, len);
}

void window_hann_double_copy(const double* src, const double* srcLast, double* dst, double* dstLast, int len,
                             double twoCos2, double yPrev, double twoCos) {
    cosine_lane_pairs<HannFamily>(src, srcLast, dst, dstLast, len >> 1, twoCos2, yPrev, twoCos);
    copy_middle(src, dst, len);
}

// twoCos comes before yPrev here, the reverse of the copying kernels and cosine_complex; both are
// doubles, so a swapped call still compiles.
void window_hamming_complex_double(ComplexDouble* p, ComplexDouble* last, int count, double twoCos, double yPrev) {
    cosine_complex<HammingFamily>(p, last, p, last, count, yPrev, twoCos);
}

void window_hann_complex_double(ComplexDouble* p, ComplexDouble* last, int count, double twoCos, double yPrev) {
    cosine_complex<HannFamily>(p, last, p, last, count, yPrev, twoCos);
}

// len is the whole length, not the count per end: 7 weighs three elements at each end and copies
// index 3.
void window_hamming_complex_double_copy(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst,
                                        ComplexDouble* dstLast, int len, double yPrev, double twoCos) {
    cosine_complex<HammingFamily>(src, srcLast, dst, dstLast, len >> 1, yPrev, twoCos);
    copy_middle(src, dst, len);
}

void window_hann_complex_double_copy(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst,
                                     ComplexDouble* dstLast, int len, double yPrev, double twoCos) {
    cosine_complex<HannFamily>(src, srcLast, dst, dstLast, len >> 1, yPrev, twoCos);
    copy_middle(src, dst, len);
}

ZEL32_TARGET_END
