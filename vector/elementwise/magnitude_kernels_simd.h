// The magnitude kernels of the SSE2 path, which every later path runs as
// well, built on vector/elementwise/magnitude_simd.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "common/target.h"
#include "vector/elementwise/magnitude.h"
#include "vector/elementwise/magnitude_simd.h"

ZEL32_TARGET_BEGIN

namespace {

// ---- ComplexFloat to float: the estimate m = (a (-0.5)) (b - 3) for sums
// above 2^-126, the exact square root for a group holding a smaller sum or
// a NaN (the estimate serves neither), and lost sums mended in double.

inline __m128 estimate(__m128 s) {
    const __m128 r = _mm_rsqrt_ps(s);
    const __m128 a = _mm_mul_ps(s, r);
    const __m128 b = _mm_mul_ps(r, a);
    return _mm_mul_ps(_mm_mul_ps(a, _mm_set1_ps(-0.5f)), _mm_sub_ps(b, _mm_set1_ps(3.0f)));
}

// Eight interleaved elements from four registers, all estimated or all
// exact: the group decides by its own sums.
inline void magnitude_group(__m128 v0, __m128 v1, __m128 v2, __m128 v3, __m128& m0, __m128& m1) {
    const __m128 re0 = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 im0 = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 re1 = _mm_shuffle_ps(v2, v3, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 im1 = _mm_shuffle_ps(v2, v3, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 s0 = sum_of_squares(re0, im0), s1 = sum_of_squares(re1, im1);
    // The usual case in one test: every sum above 2^-126 and finite.
    const __m128i usual = _mm_and_si128(bits_in_range<0x00800001, 0x7F7FFFFF>(s0),
                                        bits_in_range<0x00800001, 0x7F7FFFFF>(s1));
    if (_mm_movemask_epi8(usual) == 0xFFFF) {
        m0 = estimate(s0);
        m1 = estimate(s1);
        return;
    }
    const __m128 above = _mm_and_ps(_mm_cmpgt_ps(s0, smallest_normal()), _mm_cmpgt_ps(s1, smallest_normal()));
    if (_mm_movemask_ps(above) == 15) {
        m0 = estimate(s0);
        m1 = estimate(s1);
    } else {
        m0 = _mm_sqrt_ps(s0);
        m1 = _mm_sqrt_ps(s1);
    }
    m0 = mend_lost_sums(re0, im0, s0, m0);
    m1 = mend_lost_sums(re1, im1, s1, m1);
}

template <bool AlignedLoads, bool AlignedStores>
void magnitude_groups(const float*& s, float*& d, size_t groups) {
    constexpr Load L = AlignedLoads ? Load::aligned : Load::plain;
    for (; groups > 0; --groups, s += 16, d += 8) {
        __m128 m0, m1;
        magnitude_group(load4f<L>(s), load4f<L>(s + 4), load4f<L>(s + 8), load4f<L>(s + 12), m0, m1);
        store4f<AlignedStores>(d, m0);
        store4f<AlignedStores>(d + 4, m1);
    }
}

// ---- Doubles: the plain formula, two elements per step.

inline __m128d pair_magnitudes(__m128d re, __m128d im) {
    return _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(re, re), _mm_mul_pd(im, im)));
}
inline __m128d complex_pair_magnitudes(__m128d e0, __m128d e1) {
    return pair_magnitudes(_mm_unpacklo_pd(e0, e1), _mm_unpackhi_pd(e0, e1));
}
// Single doubles through memcpy: the from-parts kernel accepts arrays that
// are not 8-byte aligned.
inline __m128d load1d(const double* p) {
    double v;
    std::memcpy(&v, p, 8);
    return _mm_set_sd(v);
}
inline void store1d(double* p, __m128d v) {
    const double d = _mm_cvtsd_f64(v);
    std::memcpy(p, &d, 8);
}
inline void one_double_magnitude(const ComplexDouble* s, double* d) {
    const __m128d e = _mm_loadu_pd(&s->re);
    store1d(d, complex_pair_magnitudes(e, e));
}

template <bool AlignedLoads>
inline __m128d load2d(const double* p) {
    if constexpr (AlignedLoads) return _mm_load_pd(p); else return _mm_loadu_pd(p);
}

}  // namespace

void complex_magnitude_kernel(const ComplexFloat* src, float* dst, int count) {
    const float* s = reinterpret_cast<const float*>(src);
    size_t n = size_t(count);
    // Head: single elements up to a 16-byte dst; here a sum of exactly
    // 2^-126 still takes the estimate.
    for (; n > 0 && (address_of(dst) & 12) != 0; --n, s += 2, ++dst) {
        const __m128 v = load2f(s);
        const __m128 re = _mm_shuffle_ps(v, v, 0x00), im = _mm_shuffle_ps(v, v, 0x55);
        const __m128 sum = sum_of_squares(re, im);
        const __m128 m = (_mm_movemask_ps(_mm_cmpge_ps(sum, smallest_normal())) & 1) ? estimate(sum) : _mm_sqrt_ps(sum);
        _mm_store_ss(dst, mend_lost_sums(re, im, sum, m));
    }
    if (n >= 8) {
        if (address_of(dst) & 15) magnitude_groups<false, false>(s, dst, n / 8);
        else if ((address_of(s) & 15) == 0) magnitude_groups<true, true>(s, dst, n / 8);
        else magnitude_groups<false, true>(s, dst, n / 8);
        n %= 8;
    }
    if (n > 0) {
        // The last 1 to 7 elements as one group, the spare lanes copies of
        // them, so they alone decide the group; only they are read and written.
        alignas(16) float in[16];
        alignas(16) float out[8];
        for (size_t k = 0; k < 8; ++k) std::memcpy(in + 2 * k, s + 2 * (k % n), 8);
        __m128 m0, m1;
        magnitude_group(_mm_load_ps(in), _mm_load_ps(in + 4), _mm_load_ps(in + 8), _mm_load_ps(in + 12), m0, m1);
        _mm_store_ps(out, m0);
        _mm_store_ps(out + 4, m1);
        std::memcpy(dst, out, n * 4);
    }
}

void complex_magnitude_doubles_kernel(const ComplexDouble* src, double* dst, int count) {
    size_t n = size_t(count);
    if (address_of(dst) & 8) one_double_magnitude(src++, dst++), --n;
    const bool aligned = (address_of(src) & 15) == 0 && (address_of(dst) & 15) == 0;
    for (; n >= 2; n -= 2, src += 2, dst += 2) {
        const __m128d e0 = aligned ? _mm_load_pd(&src[0].re) : _mm_loadu_pd(&src[0].re);
        const __m128d e1 = aligned ? _mm_load_pd(&src[1].re) : _mm_loadu_pd(&src[1].re);
        const __m128d m = complex_pair_magnitudes(e0, e1);
        if (aligned) _mm_store_pd(dst, m); else _mm_storeu_pd(dst, m);
    }
    if (n) one_double_magnitude(src, dst);
}

void magnitude_from_parts_doubles_kernel(const double* re, const double* im, double* dst, int count) {
    if (address_of(re) & 7) std::swap(re, im);
    size_t n = size_t(count);
    if (address_of(re) & 8) {
        store1d(dst++, pair_magnitudes(load1d(re++), load1d(im++)));
        --n;
    }
    const auto pairs = [&](auto aligned) {
        for (; n >= 2; n -= 2, re += 2, im += 2, dst += 2) {
            _mm_storeu_pd(dst, pair_magnitudes(load2d<decltype(aligned)::value>(re), _mm_loadu_pd(im)));
        }
    };
    if ((address_of(re) & 15) == 0) pairs(std::true_type{}); else pairs(std::false_type{});
    if (n) store1d(dst, pair_magnitudes(load1d(re), load1d(im)));
}

void complex_magnitude_int16_scaled_kernel(const ComplexInt16* src, int16_t* dst, int count, int scale) {
    const Int16Scale k = int16_scale(scale);
    ComplexPairs pairs{src};
    size_t n = size_t(count);
    for (; n > 0 && (address_of(pairs.p) & 12) != 0; --n, ++dst) {
        const __m128i s = pair_sums(pairs.one());
        *dst = static_cast<int16_t>(_mm_cvtsi128_si32(int16_scaled(s, s, false, k)));
    }
    int16_scaled_body(pairs, dst, n, (address_of(pairs.p) & 15) == 0 ? Load::aligned : Load::plain, k);
}

// In double: exact conversions, squares, sum and root each rounded once,
// the scale applied as an exact power of two, clamped to the int32 range
// where it can exceed it, and converted rounding to nearest even. The
// conversion follows MXCSR, so the rounding field is set to nearest for
// the loop and the caller's field put back after it.
void complex_magnitude_int32_scaled_kernel(const ComplexInt32* src, int32_t* dst, int count, int scale) {
    constexpr unsigned kRounding = 0x6000;
    const unsigned saved = _mm_getcsr();
    const bool change = (saved & kRounding) != 0;
    if (change) _mm_setcsr(saved & ~kRounding);

    // 2^-scale built from its exponent field (1023 - scale); the supported
    // scales -1023..1022 keep it a normal double.
    const int64_t exponent = std::min<int64_t>(2046, std::max<int64_t>(1, int64_t(1023) - scale));
    const __m128d factor = _mm_castsi128_pd(_mm_set1_epi64x(exponent << 52));
    const __m128d limit = _mm_set1_pd(2147483647.0);
    const auto finish = [&](__m128d m) {
        if (scale != 0) m = _mm_mul_pd(m, factor);
        if (scale <= 0) m = _mm_min_pd(m, limit);  // above 0 the scaled root stays below 2^31
        return _mm_cvtpd_epi32(m);
    };
    size_t n = size_t(count);
    for (; n >= 2; n -= 2, src += 2, dst += 2) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128d e0 = _mm_cvtepi32_pd(v), e1 = _mm_cvtepi32_pd(_mm_srli_si128(v, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), finish(complex_pair_magnitudes(e0, e1)));
    }
    if (n) {
        const __m128d e = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)));
        *dst = _mm_cvtsi128_si32(finish(complex_pair_magnitudes(e, e)));
    }

    if (change) _mm_setcsr(_mm_getcsr() | (saved & kRounding));
}

ZEL32_TARGET_END
