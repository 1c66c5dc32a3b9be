// Hamming and Hann double windows of the SSE3 path: one element per end per
// step in x87 registers, starting from the stored first weight (0.08 for
// Hamming, 0 for Hann), y_0 = B and y_{−1} = yPrev.
#pragma once

#include "common/target.h"
#include "design/design_x87.h"
#include "design/double_window/double_window.h"
#include "design/double_window/double_window_simd.h"

// Applies the cosine weights symmetrically from both ends inward, with real and complex elements
// sharing one template. The entries' step works out twoCos and yPrev from the length, whereas the
// kernels receive them from their caller; both routes meet in cosine_x87. An odd middle element is
// never weighted, since its weight would be 1: in place it simply stays, and the copying kernels
// copy it afterwards.
ZEL32_TARGET_BEGIN

namespace {

// T is double or ComplexDouble, and steps counts elements per end. Callers pass twoCos before
// yPrev, the opposite of the lane version's order.
template <typename F, typename T>
void cosine_x87(const T* src, const T* srcLast, T* dst, T* dstLast, int steps, double twoCos, double yPrev) {
    constexpr long double kOffset = F::kOffset;
    // The first weight is handed over rather than computed, because 0.54 − 0.46 taken on the
    // stored doubles need not give the double nearest 0.08. Here yPrev goes before twoCos, so the
    // two change places.
    x87_walk(src, srcLast, dst, dstLast, steps, F::kCosine, yPrev, twoCos, F::kFirstWeight,
             [](long double y) { return kOffset - y; });
}

// The entries' step: one runtime cosine.
template <typename F>
void weigh_cosine(double* p, int len) {
    // len >= 3 keeps the divisor at 2 or more; len = 3 gives θ = π and c = −1.
    const double c = cosine(kTwoPi / (len - 1));
    // Doubling c is exact, while B·c is formed in long double and rounded once to give y_{−1}.
    cosine_x87<F>(p, p + len - 1, p, p + len - 1, len >> 1, 2 * c, to_double(F::kCosine * static_cast<long double>(c)));
}

void weigh_hamming(double* p, int len) { weigh_cosine<HammingFamily>(p, len); }
void weigh_hann(double* p, int len) { weigh_cosine<HannFamily>(p, len); }

}  // namespace

// half is the count per end, len >> 1 for a whole vector. There is no 2·cos 2θ argument, as the
// walk advances by θ alone.
void window_hamming_double_kernel(double* p, double* last, int half, double twoCos, double yPrev) {
    cosine_x87<HammingFamily>(p, last, p, last, half, twoCos, yPrev);
}

void window_hann_double_kernel(double* p, double* last, int half, double twoCos, double yPrev) {
    cosine_x87<HannFamily>(p, last, p, last, half, twoCos, yPrev);
}

void window_hamming_double_copy(const double* src, const double* srcLast, double* dst, double* dstLast, int len,
                                double twoCos, double yPrev) {
    cosine_x87<HammingFamily>(src, srcLast, dst, dstLast, len >> 1, twoCos, yPrev);
    // Needed only for an odd len with separate buffers; otherwise it does nothing.
    copy_middle(src, dst, len);
}

void window_hann_double_copy(const double* src, const double* srcLast, double* dst, double* dstLast, int len,
                             double twoCos, double yPrev) {
    cosine_x87<HannFamily>(src, srcLast, dst, dstLast, len >> 1, twoCos, yPrev);
    copy_middle(src, dst, len);
}

// count is again per end, and both parts of an element take the same weight.
void window_hamming_complex_double(ComplexDouble* p, ComplexDouble* last, int count, double twoCos, double yPrev) {
    cosine_x87<HammingFamily>(p, last, p, last, count, twoCos, yPrev);
}

void window_hann_complex_double(ComplexDouble* p, ComplexDouble* last, int count, double twoCos, double yPrev) {
    cosine_x87<HannFamily>(p, last, p, last, count, twoCos, yPrev);
}

// Takes the full len and halves it itself, unlike the in-place form; len = 5 weighs two elements
// per end and copies index 2.
void window_hamming_complex_double_copy(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst,
                                        ComplexDouble* dstLast, int len, double twoCos, double yPrev) {
    cosine_x87<HammingFamily>(src, srcLast, dst, dstLast, len >> 1, twoCos, yPrev);
    copy_middle(src, dst, len);
}

void window_hann_complex_double_copy(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst,
                                     ComplexDouble* dstLast, int len, double twoCos, double yPrev) {
    cosine_x87<HannFamily>(src, srcLast, dst, dstLast, len >> 1, twoCos, yPrev);
    copy_middle(src, dst, len);
}

ZEL32_TARGET_END
