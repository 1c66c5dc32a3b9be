// The SIMD phase, one code for every SIMD path: a rational approximation of
// the arctangent on [0, 1] after folding the plane into the first octant,
// with both divisions replaced by reciprocal estimates refined by one
// Newton step. No division and no per-element branch.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/lane_helpers.h"
#include "common/target.h"
#include "vector/elementwise/phase.h"

ZEL32_TARGET_BEGIN

namespace {

// atan(t) ~ t P(t²) / Q(t²) on 0 <= t <= 1, within 2e-9 in exact arithmetic.
enum PhaseRow { P3, Q3, P2, Q2, P1, Q1, P0, Q0, HALF_PI, PI, TWO, MAGNITUDE_MASK, ZERO, kPhaseRows };

#define ZEL32_ROW(bits) {bits, bits, bits, bits}
alignas(16) const uint32_t PHASE_CONSTANT_TABLE[kPhaseRows][4] = {
    ZEL32_ROW(0x3C0C443B),  // P3  0.008561189
    ZEL32_ROW(0x3D48C6AB),  // Q3  0.04901759
    ZEL32_ROW(0x3E8F9E4B),  // P2  0.28050455
    ZEL32_ROW(0x3F10A5DF),  // Q2  0.565031
    ZEL32_ROW(0x3F8F63D4),  // P1  1.120234
    ZEL32_ROW(0x3FBA0E7D),  // Q1  1.4535671
    ZEL32_ROW(0x3F800000),  // P0  1
    ZEL32_ROW(0x3F800000),  // Q0  1
    ZEL32_ROW(0x3FC90FDB),  // pi/2
    ZEL32_ROW(0x40490FDB),  // pi
    ZEL32_ROW(0x40000000),  // 2: Newton step, stand-in divisor
    ZEL32_ROW(0x7FFFFFFF),  // clears sign bits
    ZEL32_ROW(0x00000000),
};
#undef ZEL32_ROW

inline __m128 row(PhaseRow r) {
    return _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(PHASE_CONSTANT_TABLE[r])));
}

// A lane folded into the first octant: small/big is the tangent there.
struct Folded {
    __m128 big, small;
    __m128 swap;  // |im| > |re|: the angle is reflected about pi/4
    __m128 neg;   // sign bit of re set (also -0 and negative NaNs)
    __m128 sign;  // the sign bit of im, given to the result
};

inline Folded fold(__m128 re, __m128 im) {
    const __m128 mask = row(MAGNITUDE_MASK);
    const __m128 x = _mm_and_ps(re, mask), y = _mm_and_ps(im, mask);
    Folded f;
    f.neg = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(re), 31));
    f.sign = _mm_andnot_ps(mask, im);
    // On the bit patterns of non-negative floats the integer order is the
    // float order, with NaNs above infinity; equal magnitudes do not swap.
    f.swap = _mm_castsi128_ps(_mm_cmpgt_epi32(_mm_castps_si128(y), _mm_castps_si128(x)));
    f.big = select(f.swap, y, x);
    f.small = select(f.swap, x, y);
    return f;
}

inline __m128 reciprocal(__m128 v) {
    const __m128 r = _mm_rcp_ps(v);
    return _mm_mul_ps(_mm_sub_ps(row(TWO), _mm_mul_ps(v, r)), r);
}

inline __m128 arctan_of_ratio(__m128 big, __m128 small) {
    const __m128 t = _mm_mul_ps(small, reciprocal(big));
    const __m128 u = _mm_mul_ps(t, t);
    const __m128 p = _mm_add_ps(
        _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(row(P3), u), row(P2)), u), row(P1)), u), row(P0));
    const __m128 q = _mm_add_ps(
        _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(row(Q3), u), row(Q2)), u), row(Q1)), u), row(Q0));
    return _mm_mul_ps(reciprocal(q), _mm_mul_ps(p, t));
}

inline __m128 unfold(__m128 a, const Folded& f) {
    a = select(f.swap, _mm_sub_ps(row(HALF_PI), a), a);
    a = select(f.neg, _mm_sub_ps(row(PI), a), a);
    return _mm_or_ps(a, f.sign);
}

// The lanes whose big part the reciprocal estimate cannot serve, made
// exact; returns the lanes with both parts infinite (their angle is an odd
// multiple of pi/4). Other lanes are left as they are.
//  - zero: the ratio is 0 (big becomes 2.0), so the signs alone decide.
//  - denormal: the estimate of a denormal is infinite. Both parts are then
//    denormal or zero; their bit patterns as integers are the parts times
//    2^149 exactly, whatever DAZ says.
//  - from 2^125 up: the estimate may underflow to 0. Both parts times 2^-4
//    is exact but where small underflows, far below the ratio's precision.
//  - infinite with a finite other part: the ratio is 0 (an axis).
inline __m128 patch(Folded& f) {
    const __m128i big = _mm_castps_si128(f.big), small = _mm_castps_si128(f.small);
    const __m128i inf_bits = _mm_set1_epi32(0x7F800000);
    const __m128i zero = _mm_cmpeq_epi32(big, _mm_setzero_si128());
    const __m128i inf = _mm_cmpeq_epi32(big, inf_bits);
    const __m128 denormal = _mm_castsi128_ps(_mm_andnot_si128(zero, _mm_cmpgt_epi32(_mm_set1_epi32(0x00800000), big)));
    const __m128 huge = _mm_castsi128_ps(
        _mm_and_si128(_mm_cmpgt_epi32(big, _mm_set1_epi32(0x7DFFFFFF)), _mm_cmpgt_epi32(inf_bits, big)));
    f.big = select(denormal, _mm_cvtepi32_ps(big), f.big);
    f.small = select(denormal, _mm_cvtepi32_ps(small), f.small);
    const __m128 down = _mm_set1_ps(0.0625f);
    f.big = select(huge, _mm_mul_ps(f.big, down), f.big);
    f.small = select(huge, _mm_mul_ps(f.small, down), f.small);
    f.big = select(_mm_castsi128_ps(_mm_or_si128(zero, inf)), row(TWO), f.big);
    f.small = _mm_andnot_ps(_mm_castsi128_ps(inf), f.small);
    return _mm_castsi128_ps(_mm_and_si128(inf, _mm_cmpeq_epi32(small, inf_bits)));
}

inline __m128 quarter_pi() { return splat_bits(0x3F490FDB); }

// Four phases, every lane patched as needed.
inline __m128 phase_four_lanes(__m128 re, __m128 im) {
    Folded f = fold(re, im);
    const __m128 both_infinite = patch(f);
    return unfold(select(both_infinite, quarter_pi(), arctan_of_ratio(f.big, f.small)), f);
}

// Eight phases as two chains; the patch only when some big part is outside
// [2^-126, 2^125), found by one compare per chain.
inline void phase_eight_lanes(__m128 re0, __m128 im0, __m128 re1, __m128 im1, __m128& out0, __m128& out1) {
    Folded f0 = fold(re0, im0), f1 = fold(re1, im1);
    const __m128i usual = _mm_and_si128(bits_in_range<0x00800000, 0x7DFFFFFF>(f0.big),
                                        bits_in_range<0x00800000, 0x7DFFFFFF>(f1.big));
    __m128 a0, a1;
    if (_mm_movemask_epi8(usual) == 0xFFFF) {
        a0 = arctan_of_ratio(f0.big, f0.small);
        a1 = arctan_of_ratio(f1.big, f1.small);
    } else {
        const __m128 both_infinite0 = patch(f0), both_infinite1 = patch(f1);
        a0 = select(both_infinite0, quarter_pi(), arctan_of_ratio(f0.big, f0.small));
        a1 = select(both_infinite1, quarter_pi(), arctan_of_ratio(f1.big, f1.small));
    }
    out0 = unfold(a0, f0);
    out1 = unfold(a1, f1);
}

// Where the parts come from: interleaved elements or two arrays. A partial
// load of h = 1 to 3 elements reads only them and fills the spare lanes
// with copies.
struct InterleavedParts {
    const float* p;

    void eight(__m128& re0, __m128& im0, __m128& re1, __m128& im1) {
        const __m128 v0 = _mm_loadu_ps(p), v1 = _mm_loadu_ps(p + 4);
        const __m128 v2 = _mm_loadu_ps(p + 8), v3 = _mm_loadu_ps(p + 12);
        re0 = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 0, 2, 0));
        im0 = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 1, 3, 1));
        re1 = _mm_shuffle_ps(v2, v3, _MM_SHUFFLE(2, 0, 2, 0));
        im1 = _mm_shuffle_ps(v2, v3, _MM_SHUFFLE(3, 1, 3, 1));
        p += 16;
    }
    void four(__m128& re, __m128& im) {
        const __m128 v0 = _mm_loadu_ps(p), v1 = _mm_loadu_ps(p + 4);
        re = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 0, 2, 0));
        im = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 1, 3, 1));
        p += 8;
    }
    void partial(size_t h, __m128& re, __m128& im) {
        if (h == 1) {
            const __m128 v = load2f(p);
            re = _mm_shuffle_ps(v, v, 0x00);
            im = _mm_shuffle_ps(v, v, 0x55);
        } else if (h == 2) {
            const __m128 v = _mm_loadu_ps(p);
            re = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 0, 2, 0));
            im = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 3, 1));
        } else {
            const __m128 v0 = _mm_loadu_ps(p), v1 = load2f(p + 4);
            re = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(0, 0, 2, 0));
            im = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(1, 1, 3, 1));
        }
        p += 2 * h;
    }
};

struct SplitParts {
    const float* re;
    const float* im;

    void eight(__m128& re0, __m128& im0, __m128& re1, __m128& im1) {
        re0 = _mm_loadu_ps(re), re1 = _mm_loadu_ps(re + 4);
        im0 = _mm_loadu_ps(im), im1 = _mm_loadu_ps(im + 4);
        re += 8, im += 8;
    }
    void four(__m128& r, __m128& i) {
        r = _mm_loadu_ps(re), i = _mm_loadu_ps(im);
        re += 4, im += 4;
    }
    static __m128 partial_of(const float* p, size_t h) {
        if (h == 1) return _mm_set1_ps(*p);
        const __m128 v = load2f(p);
        if (h == 2) return _mm_movelh_ps(v, v);
        const __m128 last = _mm_set1_ps(p[2]);
        return _mm_movelh_ps(v, last);
    }
    void partial(size_t h, __m128& r, __m128& i) {
        r = partial_of(re, h), i = partial_of(im, h);
        re += h, im += h;
    }
};

template <typename Parts>
void partial_step(Parts& src, float*& d, size_t h) {
    __m128 re, im;
    src.partial(h, re, im);
    const __m128 a = phase_four_lanes(re, im);
    if (h == 2) {
        store2f(d, a);
    } else {
        _mm_store_ss(d, a);
        if (h == 3) store2f(d + 1, _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 2, 1)));
    }
    d += h;
}

// Head up to a 16-byte phase address, eight per step, then four, then the
// last 1 to 3. Every load and store is unaligned.
template <typename Parts>
void phase_body(Parts src, float* d, size_t n) {
    if (address_of(d) & 12) {
        const size_t h = std::min<size_t>(n, 4 - (address_of(d) & 15) / 4);
        partial_step(src, d, h);
        n -= h;
    }
    for (; n >= 8; n -= 8, d += 8) {
        __m128 re0, im0, re1, im1, a0, a1;
        src.eight(re0, im0, re1, im1);
        phase_eight_lanes(re0, im0, re1, im1, a0, a1);
        _mm_storeu_ps(d, a0);
        _mm_storeu_ps(d + 4, a1);
    }
    if (n >= 4) {
        __m128 re, im;
        src.four(re, im);
        _mm_storeu_ps(d, phase_four_lanes(re, im));
        d += 4, n -= 4;
    }
    if (n) partial_step(src, d, n);
}

}  // namespace

void complex_phase_kernel(const ComplexFloat* src, float* phase, int count) {
    phase_body(InterleavedParts{reinterpret_cast<const float*>(src)}, phase, size_t(count));
}

void phase_from_parts_kernel(const float* re, const float* im, float* phase, int count) {
    phase_body(SplitParts{re, im}, phase, size_t(count));
}

ZEL32_TARGET_END
