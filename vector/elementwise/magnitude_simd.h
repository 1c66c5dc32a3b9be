// The magnitude kernels of the SSE2 and SSE3 paths and the pieces the SSE2
// path's own kernels (magnitude_kernels_simd.h) build on. The paths differ only in their loads (lddqu from
// SSE3 on) and in where some heads stop, both read from the instruction set
// the file is compiled for.
//
// The float results come from the reciprocal-square-root estimate refined
// by one Newton step, m = sqrt(s) to about 2^-21, with no square root or
// division per element.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "common/lane_helpers.h"
#include "common/target.h"
#include "vector/elementwise/magnitude.h"

ZEL32_TARGET_BEGIN

namespace {

inline __m128 smallest_normal() { return splat_bits(0x00800000); }  // 2^-126
inline __m128 infinity() { return splat_bits(0x7F800000); }
inline __m128 abs_mask() { return splat_bits(0x7FFFFFFF); }

inline __m128 sum_of_squares(__m128 re, __m128 im) { return _mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im)); }

// sqrt(s) times 2 f from the estimate r of `input` (s itself, or a stand-in
// where the estimate of s is useless): a = s r, b = r a, m = ((3 - b) f) a.
inline __m128 newton_sqrt(__m128 s, __m128 input, __m128 f) {
    const __m128 r = _mm_rsqrt_ps(input);
    const __m128 a = _mm_mul_ps(s, r);
    const __m128 b = _mm_mul_ps(r, a);
    return _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(_mm_set1_ps(3.0f), b), f), a);
}

// The magnitude as the generic path forms it: the squares of floats are
// exact in double and cannot leave its range; one double square root, one
// rounding to float.
inline __m128 magnitude_in_double(__m128 re, __m128 im) {
    const __m128d rl = _mm_cvtps_pd(re), rh = _mm_cvtps_pd(_mm_movehl_ps(re, re));
    const __m128d il = _mm_cvtps_pd(im), ih = _mm_cvtps_pd(_mm_movehl_ps(im, im));
    const __m128d ml = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(rl, rl), _mm_mul_pd(il, il)));
    const __m128d mh = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(rh, rh), _mm_mul_pd(ih, ih)));
    return _mm_movelh_ps(_mm_cvtpd_ps(ml), _mm_cvtpd_ps(mh));
}

// Lanes with finite parts whose float sum of squares fell out of the
// normal range: it overflowed (magnitudes from about 2^64) or underflowed
// (below about 2^-63) while a part is non-zero. Their float sum no longer
// says what the magnitude is, so they are redone in double; every other
// lane keeps its result.
inline __m128 mend_lost_sums(__m128 re, __m128 im, __m128 s, __m128 m) {
    const __m128 big = _mm_max_ps(_mm_and_ps(re, abs_mask()), _mm_and_ps(im, abs_mask()));
    const __m128 over = _mm_and_ps(_mm_cmpeq_ps(s, infinity()), _mm_cmplt_ps(big, infinity()));
    const __m128 under = _mm_and_ps(_mm_cmplt_ps(s, smallest_normal()), _mm_cmpgt_ps(big, _mm_setzero_ps()));
    const __m128 lost = _mm_or_ps(over, under);
    if (_mm_movemask_ps(lost) == 0) return m;
    return select(lost, magnitude_in_double(re, im), m);
}

// ---- Separate float arrays. Each lane stands alone: a zero sum feeds the
// estimate 3.0 instead, so a = 0 and the result is +0.

inline __m128 parts_lanes(__m128 re, __m128 im) {
    const __m128 s = sum_of_squares(re, im);
    const __m128 input = select(_mm_cmpeq_ps(s, _mm_setzero_ps()), _mm_set1_ps(3.0f), s);
    return mend_lost_sums(re, im, s, newton_sqrt(s, input, _mm_set1_ps(0.5f)));
}

template <Load LA, Load LB, bool AlignedStores>
void parts_groups(const float* a, const float* b, float* d, size_t groups) {
    const __m128 half = _mm_set1_ps(0.5f);
    for (; groups > 0; --groups, a += 8, b += 8, d += 8) {
        const __m128 a0 = load4f<LA>(a), a1 = load4f<LA>(a + 4);
        const __m128 b0 = load4f<LB>(b), b1 = load4f<LB>(b + 4);
        const __m128 s0 = sum_of_squares(a0, b0), s1 = sum_of_squares(a1, b1);
        // One test for the usual case: every sum a normal number.
        const __m128i normal = _mm_and_si128(bits_in_range<0x00800000, 0x7F7FFFFF>(s0),
                                             bits_in_range<0x00800000, 0x7F7FFFFF>(s1));
        if (_mm_movemask_epi8(normal) == 0xFFFF) {
            store4f<AlignedStores>(d, newton_sqrt(s0, s0, half));
            store4f<AlignedStores>(d + 4, newton_sqrt(s1, s1, half));
        } else {
            store4f<AlignedStores>(d, parts_lanes(a0, b0));
            store4f<AlignedStores>(d + 4, parts_lanes(a1, b1));
        }
    }
}

}  // namespace

void magnitude_from_parts_kernel(const float* re, const float* im, float* dst, int count) {
    size_t n = size_t(count);
    for (; n > 0 && (address_of(dst) & 12) != 0; --n, ++re, ++im, ++dst) {
        _mm_store_ss(dst, parts_lanes(_mm_set1_ps(*re), _mm_set1_ps(*im)));
    }
    if (n >= 8) {
        // The sum is symmetric: the better aligned array goes first.
        if (load_for(im) < load_for(re)) std::swap(re, im);
        const bool aligned_dst = (address_of(dst) & 15) == 0;
        with_load(load_for(re), [&](auto la) {
            with_load(load_for(im), [&](auto lb) {
                constexpr Load LA = decltype(la)::value, LB = decltype(lb)::value;
                if (aligned_dst) parts_groups<LA, LB, true>(re, im, dst, n / 8);
                else parts_groups<LA, LB, false>(re, im, dst, n / 8);
            });
        });
        const size_t done = n - n % 8;
        re += done, im += done, dst += done, n %= 8;
    }
    // The rest as groups of 4, 2 and 1, spare lanes holding copies.
    if (n & 4) {
        _mm_storeu_ps(dst, parts_lanes(_mm_loadu_ps(re), _mm_loadu_ps(im)));
        re += 4, im += 4, dst += 4;
    }
    if (n & 2) {
        const __m128 r = load2f(re), i = load2f(im);
        store2f(dst, parts_lanes(_mm_movelh_ps(r, r), _mm_movelh_ps(i, i)));
        re += 2, im += 2, dst += 2;
    }
    if (n & 1) _mm_store_ss(dst, parts_lanes(_mm_set1_ps(*re), _mm_set1_ps(*im)));
}

namespace {

// ---- Complex 16-bit integers. A pairwise multiply-add gives re² + im²
// exactly in 32 bits; only (-32768, -32768) wraps, to -2^31.

inline __m128i pair_sums(__m128i pairs) { return _mm_madd_epi16(pairs, pairs); }

inline bool all_positive(__m128i s0, __m128i s1) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi32(s0, zero), _mm_cmpgt_epi32(s1, zero))) == 0xFFFF;
}

// Every lane on its own: clearing the sign turns the wrapped sum into the
// true 2^31, and a zero sum feeds the estimate `stand_in` so the result is 0.
inline __m128 int16_lanes(__m128i sums, __m128 stand_in, __m128 f) {
    const __m128 s = _mm_and_ps(_mm_cvtepi32_ps(sums), abs_mask());
    const __m128 zero = _mm_castsi128_ps(_mm_cmpeq_epi32(sums, _mm_setzero_si128()));
    return newton_sqrt(s, select(zero, stand_in, s), f);
}

// The sources of 16-bit pairs: interleaved complex elements, or separate
// re and im arrays interleaved on the fly.
struct ComplexPairs {
    const ComplexInt16* p;

    template <Load L>
    void eight(__m128i& lo, __m128i& hi) {
        lo = load16<L>(p);
        hi = load16<L>(p + 4);
        p += 8;
    }
    __m128i four() {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        p += 4;
        return v;
    }
    __m128i two() {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        p += 2;
        return _mm_unpacklo_epi64(v, v);
    }
    __m128i one() {
        int32_t v;
        std::memcpy(&v, p, 4);
        ++p;
        return _mm_set1_epi32(v);
    }
};

struct SplitPairs {
    const int16_t* a;
    const int16_t* b;

    template <Load L>
    void eight(__m128i& lo, __m128i& hi) {
        const __m128i va = load16<L>(a), vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        lo = _mm_unpacklo_epi16(va, vb);
        hi = _mm_unpackhi_epi16(va, vb);
        a += 8, b += 8;
    }
    __m128i four() {
        const __m128i va = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
        const __m128i vb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b));
        a += 4, b += 4;
        return _mm_unpacklo_epi16(va, vb);
    }
    __m128i two() {
        int32_t va, vb;
        std::memcpy(&va, a, 4);
        std::memcpy(&vb, b, 4);
        a += 2, b += 2;
        const __m128i v = _mm_unpacklo_epi16(_mm_cvtsi32_si128(va), _mm_cvtsi32_si128(vb));
        return _mm_unpacklo_epi64(v, v);
    }
    __m128i one() {
        const __m128i v = _mm_set1_epi32(static_cast<int32_t>(uint16_t(*a) | uint32_t(uint16_t(*b)) << 16));
        ++a, ++b;
        return v;
    }
};

// ---- To float: the estimate of the exact integer sum; zero sums give 0.

template <Load L, bool AlignedStores>
void int16_float_groups(ComplexPairs& src, float*& d, size_t groups) {
    const __m128 half = _mm_set1_ps(0.5f);
    for (; groups > 0; --groups, d += 8) {
        __m128i lo, hi;
        src.eight<L>(lo, hi);
        const __m128i s0 = pair_sums(lo), s1 = pair_sums(hi);
        if (all_positive(s0, s1)) {
            const __m128 f0 = _mm_cvtepi32_ps(s0), f1 = _mm_cvtepi32_ps(s1);
            store4f<AlignedStores>(d, newton_sqrt(f0, f0, half));
            store4f<AlignedStores>(d + 4, newton_sqrt(f1, f1, half));
        } else {
            store4f<AlignedStores>(d, int16_lanes(s0, half, half));
            store4f<AlignedStores>(d + 4, int16_lanes(s1, half, half));
        }
    }
}

}  // namespace

void complex_magnitude_int16_to_float_kernel(const ComplexInt16* src, float* dst, int count) {
    const __m128 half = _mm_set1_ps(0.5f);
    ComplexPairs pairs{src};
    size_t n = size_t(count);
    // From SSE3 on the head aligns dst and misaligned sources use lddqu;
    // before, the head aligns the source.
#if defined(__SSE3__)
    const auto head_pending = [&] { return (address_of(dst) & 12) != 0; };
#else
    const auto head_pending = [&] { return (address_of(pairs.p) & 12) != 0; };
#endif
    for (; n > 0 && head_pending(); --n, ++dst) _mm_store_ss(dst, int16_lanes(pair_sums(pairs.one()), half, half));
    if (n >= 8) {
        const Load l = (address_of(pairs.p) & 15) == 0 ? Load::aligned : Load::split;
        const bool aligned_dst = (address_of(dst) & 15) == 0;
        with_load(l, [&](auto tag) {
            constexpr Load L = decltype(tag)::value;
            if (aligned_dst) int16_float_groups<L, true>(pairs, dst, n / 8);
            else int16_float_groups<L, false>(pairs, dst, n / 8);
        });
        n %= 8;
    }
    if (n & 4) _mm_storeu_ps(dst, int16_lanes(pair_sums(pairs.four()), half, half)), dst += 4;
    if (n & 2) store2f(dst, int16_lanes(pair_sums(pairs.two()), half, half)), dst += 2;
    if (n & 1) _mm_store_ss(dst, int16_lanes(pair_sums(pairs.one()), half, half));
}

namespace {

// ---- To 16-bit integers times 2^-scale, rounded to nearest with ties to
// even and saturated at 32767. The estimate proposes q = trunc(m); one
// exact integer test decides between q and q + 1.

struct Int16Scale {
    __m128 factor;    // 2^-(scale + 1): the estimate's 0.5 with the scale folded in
    __m128i shift;    // log2 of T = 4^|scale|
    __m128i quarter;  // T / 4, for scale > 0
    int sign;
};

// Scales outside -15..15 give unspecified values but stay well defined.
inline Int16Scale int16_scale(int scale) {
    Int16Scale k;
    const int64_t exponent = std::min<int64_t>(254, std::max<int64_t>(1, int64_t(126) - scale));
    k.factor = splat_bits(uint32_t(exponent) << 23);
    const uint32_t size = scale < 0 ? 0u - uint32_t(scale) : uint32_t(scale);
    const uint32_t shift = size >= 16 ? 32 : 2 * size;
    k.shift = _mm_cvtsi32_si128(int32_t(shift));
    k.quarter = _mm_set1_epi32(scale > 0 && shift < 32 ? int32_t(1u << (shift - 2)) : 0);
    k.sign = (scale > 0) - (scale < 0);
    return k;
}

// Eight results from the eight pair sums s0, s1 (`exact_sums`: all positive,
// so no lane needs the patch).
inline __m128i int16_scaled(__m128i s0, __m128i s1, bool exact_sums, const Int16Scale& k) {
    __m128 m0, m1;
    if (exact_sums) {
        const __m128 f0 = _mm_cvtepi32_ps(s0), f1 = _mm_cvtepi32_ps(s1);
        m0 = newton_sqrt(f0, f0, k.factor);
        m1 = newton_sqrt(f1, f1, k.factor);
    } else {
        m0 = int16_lanes(s0, _mm_set1_ps(3.0f), k.factor);
        m1 = int16_lanes(s1, _mm_set1_ps(3.0f), k.factor);
    }
    const __m128i q0 = _mm_cvttps_epi32(m0), q1 = _mm_cvttps_epi32(m1);
    const __m128i q16 = _mm_packs_epi32(q0, q1);  // saturated at 32767
    __m128i up;                                   // all ones where q + 1 is the answer
    if (k.sign > 0) {
        // S > T (q + 1/2)^2, a tie going up from an odd q only:
        // S - T/4 - qT + (q & 1) > q^2 T. q < 32768 here.
        const __m128i one = _mm_set1_epi32(1);
        const __m128i l0 = _mm_add_epi32(_mm_sub_epi32(_mm_sub_epi32(s0, k.quarter), _mm_sll_epi32(q0, k.shift)),
                                         _mm_and_si128(q0, one));
        const __m128i l1 = _mm_add_epi32(_mm_sub_epi32(_mm_sub_epi32(s1, k.quarter), _mm_sll_epi32(q1, k.shift)),
                                         _mm_and_si128(q1, one));
        up = _mm_packs_epi32(_mm_cmpgt_epi32(l0, _mm_sll_epi32(_mm_madd_epi16(q0, q0), k.shift)),
                             _mm_cmpgt_epi32(l1, _mm_sll_epi32(_mm_madd_epi16(q1, q1), k.shift)));
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i c0 = _mm_unpacklo_epi16(q16, zero), c1 = _mm_unpackhi_epi16(q16, zero);
        const __m128i c0sq = _mm_madd_epi16(c0, c0), c1sq = _mm_madd_epi16(c1, c1);
        if (k.sign == 0) {
            // sqrt(S) > q + 1/2 for integers: S - q > q^2 (no ties).
            up = _mm_packs_epi32(_mm_cmpgt_epi32(_mm_sub_epi32(s0, c0), c0sq),
                                 _mm_cmpgt_epi32(_mm_sub_epi32(s1, c1), c1sq));
        } else {
            // S T - q^2 > q, the difference saturated to 16 bits; where S T
            // wraps, q is already 32767.
            const __m128i d = _mm_packs_epi32(_mm_sub_epi32(_mm_sll_epi32(s0, k.shift), c0sq),
                                              _mm_sub_epi32(_mm_sll_epi32(s1, k.shift), c1sq));
            up = _mm_cmpgt_epi16(d, q16);
        }
    }
    return _mm_subs_epi16(q16, up);  // q + 1, saturating
}

template <typename Pairs>
void int16_scaled_body(Pairs& src, int16_t* dst, size_t n, Load group_load, const Int16Scale& k) {
    if (n >= 8) {
        with_load(group_load, [&](auto tag) {
            constexpr Load L = decltype(tag)::value;
            for (; n >= 8; n -= 8, dst += 8) {
                __m128i lo, hi;
                src.template eight<L>(lo, hi);
                const __m128i s0 = pair_sums(lo), s1 = pair_sums(hi);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), int16_scaled(s0, s1, all_positive(s0, s1), k));
            }
        });
    }
    if (n & 4) {
        const __m128i s = pair_sums(src.four());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), int16_scaled(s, s, false, k));
        dst += 4;
    }
    if (n & 2) {
        const __m128i s = pair_sums(src.two());
        const int32_t v = _mm_cvtsi128_si32(int16_scaled(s, s, false, k));
        std::memcpy(dst, &v, 4);
        dst += 2;
    }
    if (n & 1) {
        const __m128i s = pair_sums(src.one());
        *dst = static_cast<int16_t>(_mm_cvtsi128_si32(int16_scaled(s, s, false, k)));
    }
}

}  // namespace

void magnitude_from_parts_int16_scaled_kernel(const int16_t* re, const int16_t* im, int16_t* dst, int count,
                                              int scale) {
    const Int16Scale k = int16_scale(scale);
    // The sum is symmetric, so a 4-aligned array leads; the head then brings
    // it to 16 bytes (before SSE3 only from a 4-aligned address).
#if defined(__SSE3__)
    constexpr uintptr_t kHeadBits = 14;
#else
    constexpr uintptr_t kHeadBits = 12;
#endif
    if (address_of(re) & 3) std::swap(re, im);
    SplitPairs pairs{re, im};
    size_t n = size_t(count);
    for (; n > 0 && (address_of(pairs.a) & kHeadBits) != 0; --n, ++dst) {
        const __m128i s = pair_sums(pairs.one());
        *dst = static_cast<int16_t>(_mm_cvtsi128_si32(int16_scaled(s, s, false, k)));
    }
    int16_scaled_body(pairs, dst, n, (address_of(pairs.a) & 15) == 0 ? Load::aligned : Load::plain, k);
}

ZEL32_TARGET_END
