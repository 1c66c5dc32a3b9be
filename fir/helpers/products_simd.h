// The complex product kernels of one SIMD path and its packed-spectrum
// product (common/target.h names the path; its row's
// FIR_COMPLEX_PREFETCH_BYTES is how far ahead the kernels prefetch both
// operands, 0: not at all).
//
// Four ComplexFloat (two ComplexDouble) per pass, loads before stores, then
// the rest one element at a time. Each pass form is chosen once by the
// operands' 16-byte alignment; every form computes the same values: each
// product rounded, then the difference or sum, as the scalar tail does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/element_types.h"
#include "common/target.h"
#include "fir/fir_target.h"
#include "fir/helpers/products.h"

ZEL32_TARGET_BEGIN

namespace {


template <bool Aligned>
inline __m128 load4(const float* p) {
    return Aligned ? _mm_load_ps(p) : _mm_loadu_ps(p);
}
template <bool Aligned>
inline void store4(float* p, __m128 v) {
    if (Aligned) _mm_store_ps(p, v); else _mm_storeu_ps(p, v);
}

template <bool Prefetch>
inline void prefetch_ahead(const void* a, const void* b) {
    if constexpr (Prefetch) {
        _mm_prefetch(static_cast<const char*>(a) + kTuning.FIR_COMPLEX_PREFETCH_BYTES, _MM_HINT_T0);
        _mm_prefetch(static_cast<const char*>(b) + kTuning.FIR_COMPLEX_PREFETCH_BYTES, _MM_HINT_T0);
    }
}
constexpr bool kPrefetch = kTuning.FIR_COMPLEX_PREFETCH_BYTES > 0;

// Four products a[k] b[k] from the elements of (a0, a1) and (b0, b1), two
// elements a vector.
#if defined(__SSE3__)
// Each element's real and imaginary part of b in both of its lanes; a times
// the real parts, a with its parts swapped times the imaginary parts, then
// one alternating subtract and add: (ar br - ai bi, ai br + ar bi).
inline __m128 product2(__m128 a, __m128 b) {
    const __m128 swapped = _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1));
    return _mm_addsub_ps(_mm_mul_ps(a, _mm_moveldup_ps(b)), _mm_mul_ps(swapped, _mm_movehdup_ps(b)));
}
inline void product4(__m128 a0, __m128 a1, __m128 b0, __m128 b1, __m128& out0, __m128& out1) {
    out0 = product2(a0, b0);
    out1 = product2(a1, b1);
}
#else
// Without an alternating subtract and add: the four real parts and the four
// imaginary parts of each operand into vectors of their own, the products,
// and the results interleaved again.
inline void product4(__m128 a0, __m128 a1, __m128 b0, __m128 b1, __m128& out0, __m128& out1) {
    const __m128 ar = _mm_shuffle_ps(a0, a1, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 ai = _mm_shuffle_ps(a0, a1, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 br = _mm_shuffle_ps(b0, b1, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 bi = _mm_shuffle_ps(b0, b1, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 re = _mm_sub_ps(_mm_mul_ps(ar, br), _mm_mul_ps(ai, bi));
    const __m128 im = _mm_add_ps(_mm_mul_ps(ar, bi), _mm_mul_ps(ai, br));
    out0 = _mm_unpacklo_ps(re, im);
    out1 = _mm_unpackhi_ps(re, im);
}
#endif

// One element in scalar single precision.
inline void product1(const float* a, const float* b, float* out) {
    const float ar = a[0], ai = a[1], br = b[0], bi = b[1];
    const float re = ar * br - ai * bi;
    const float im = br * ai + bi * ar;
    out[0] = re;
    out[1] = im;
}

// Passes of four elements: out[k] = a[k] b[k] for k < 4 * passes.
template <bool AlignedA, bool AlignedB, bool AlignedOut, bool Prefetch>
inline void complex_passes(const float* a, const float* b, float* out, size_t passes) {
    for (size_t p = 0; p < passes; ++p, a += 8, b += 8, out += 8) {
        prefetch_ahead<Prefetch>(a, b);
        const __m128 a0 = load4<AlignedA>(a), a1 = load4<AlignedA>(a + 4);
        const __m128 b0 = load4<AlignedB>(b), b1 = load4<AlignedB>(b + 4);
        __m128 o0, o1;
        product4(a0, a1, b0, b1, o0, o1);
        store4<AlignedOut>(out, o0);
        store4<AlignedOut>(out + 4, o1);
    }
}

inline void complex_tail(const float* a, const float* b, float* out, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) product1(a + 2 * k, b + 2 * k, out + 2 * k);
}

#if defined(__SSE3__)
template <bool Aligned>
inline __m128d load2d(const double* p) {
    return Aligned ? _mm_load_pd(p) : _mm_loadu_pd(p);
}
template <bool Aligned>
inline void store2d(double* p, __m128d v) {
    if (Aligned) _mm_store_pd(p, v); else _mm_storeu_pd(p, v);
}

// a b for one element: b's real and imaginary part each read once into both
// lanes, a with its halves swapped times the imaginary part, one
// alternating subtract and add: (ar br - ai bi, ai br + ar bi).
inline __m128d product_double(__m128d a, const double* b) {
    const __m128d swapped = _mm_shuffle_pd(a, a, 1);
    return _mm_addsub_pd(_mm_mul_pd(a, _mm_loaddup_pd(b)), _mm_mul_pd(swapped, _mm_loaddup_pd(b + 1)));
}

// Passes of two elements, then the last one when n is odd.
template <bool AlignedA, bool AlignedOut, bool Prefetch>
inline void complex_double_passes(const double* a, const double* b, double* out, size_t n) {
    size_t k = 0;
    for (; k + 2 <= n; k += 2) {
        prefetch_ahead<Prefetch>(a + 2 * k, b + 2 * k);
        const __m128d a0 = load2d<AlignedA>(a + 2 * k), a1 = load2d<AlignedA>(a + 2 * k + 2);
        const __m128d o0 = product_double(a0, b + 2 * k), o1 = product_double(a1, b + 2 * k + 2);
        store2d<AlignedOut>(out + 2 * k, o0);
        store2d<AlignedOut>(out + 2 * k + 2, o1);
    }
    if (k < n) store2d<false>(out + 2 * k, product_double(load2d<false>(a + 2 * k), b + 2 * k));
}
#endif

}  // namespace

// b[k] = a[k] b[k]. Forms: a and b aligned; b aligned only (a read with
// unaligned loads); b unaligned (unaligned loads and stores throughout,
// without prefetching).
void multiply_complex_kernel(const ComplexFloat* a, ComplexFloat* b, int32_t n) {
    if (n <= 0) return;
    const float* pa = reinterpret_cast<const float*>(a);
    float* pb = reinterpret_cast<float*>(b);
    const size_t count = size_t(n), passes = count / 4;
    if (!is_aligned<16>(pb)) {
        complex_passes<false, false, false, false>(pa, pb, pb, passes);
    } else if (is_aligned<16>(pa)) {
        complex_passes<true, true, true, kPrefetch>(pa, pb, pb, passes);
    } else {
        complex_passes<false, true, true, kPrefetch>(pa, pb, pb, passes);
    }
    complex_tail(pa, pb, pb, 4 * passes, count);
}

// out[k] = a[k] b[k]. Forms: all three aligned; a unaligned; b unaligned;
// out unaligned (unaligned loads and stores throughout).
void multiply_complex_copy_kernel(const ComplexFloat* a, const ComplexFloat* b, ComplexFloat* out, int32_t n) {
    if (n <= 0) return;
    const float* pa = reinterpret_cast<const float*>(a);
    const float* pb = reinterpret_cast<const float*>(b);
    float* po = reinterpret_cast<float*>(out);
    const size_t count = size_t(n), passes = count / 4;
    if (!is_aligned<16>(po)) {
        complex_passes<false, false, false, kPrefetch>(pa, pb, po, passes);
    } else if (!is_aligned<16>(pb)) {
        complex_passes<false, false, true, kPrefetch>(pa, pb, po, passes);
    } else if (!is_aligned<16>(pa)) {
        complex_passes<false, true, true, kPrefetch>(pa, pb, po, passes);
    } else {
        complex_passes<true, true, true, kPrefetch>(pa, pb, po, passes);
    }
    complex_tail(pa, pb, po, 4 * passes, count);
}

#if defined(__SSE3__)
// b[k] = a[k] b[k]. Forms: a and b aligned; a unaligned; b unaligned
// (unaligned loads and stores).
void multiply_complex_double_kernel(const ComplexDouble* a, ComplexDouble* b, int32_t n) {
    if (n <= 0) return;
    const double* pa = reinterpret_cast<const double*>(a);
    double* pb = reinterpret_cast<double*>(b);
    if (!is_aligned<16>(pb)) {
        complex_double_passes<false, false, kPrefetch>(pa, pb, pb, size_t(n));
    } else if (is_aligned<16>(pa)) {
        complex_double_passes<true, true, kPrefetch>(pa, pb, pb, size_t(n));
    } else {
        complex_double_passes<false, true, kPrefetch>(pa, pb, pb, size_t(n));
    }
}

// out[k] = a[k] b[k]. b is read in 8-byte values, so only a's and out's
// alignment choose the form.
void multiply_complex_double_copy_kernel(const ComplexDouble* a, const ComplexDouble* b, ComplexDouble* out,
                                         int32_t n) {
    if (n <= 0) return;
    const double* pa = reinterpret_cast<const double*>(a);
    const double* pb = reinterpret_cast<const double*>(b);
    double* po = reinterpret_cast<double*>(out);
    if (!is_aligned<16>(po)) {
        complex_double_passes<false, false, kPrefetch>(pa, pb, po, size_t(n));
    } else if (is_aligned<16>(pa)) {
        complex_double_passes<true, true, kPrefetch>(pa, pb, po, size_t(n));
    } else {
        complex_double_passes<false, true, kPrefetch>(pa, pb, po, size_t(n));
    }
}
#endif

namespace {

// The real bins in single precision, the complex bins by the kernel.
void multiply_packed_kernel(const float* H, float* X, int32_t n) {
    X[0] = X[0] * H[0];
    size_t first = 1;
    if (n % 2 == 0) {
        X[1] = X[1] * H[1];
        first = 2;
    }
    const size_t bins = (size_t(n) - first) / 2;
    if (bins > 0) {
        multiply_complex_kernel(reinterpret_cast<const ComplexFloat*>(H + first),
                                reinterpret_cast<ComplexFloat*>(X + first), int32_t(bins));
    }
}

}  // namespace

ZEL32_TARGET_END
