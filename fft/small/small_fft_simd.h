// The straight-line kernels of 4 to 32 points on the SIMD paths, included
// inside one path's namespace after <emmintrin.h>. One body for every SIMD
// path: each value is formed by the same single-precision operation from
// the same operands everywhere, so the paths give the same bits.
//
// A register holds two complex values [a | b] = (a.re, a.im, b.re, b.im).
// The inverse kernels run the forward operations with +j and -j exchanged
// and the twiddle's sine term subtracted instead of added; since negation
// is exact, an inverse result is the conjugate of the forward result of the
// conjugated input, bit for bit (up to the sign of exact zeros).
//
// Every input is loaded before the first store, which makes dst == src
// safe. The scaled kernels multiply each output by the factor just before
// storing it, so they return fl(unscaled * factor).
#pragma once

#include <cstdint>

#include "common/target.h"
#include "fft/small/small_fft.h"
#include "fft/small/small_fft_constants.h"

ZEL32_TARGET_BEGIN

namespace {

using V = __m128;

inline V add(V a, V b) { return _mm_add_ps(a, b); }
inline V sub(V a, V b) { return _mm_sub_ps(a, b); }
inline V mul(V a, V b) { return _mm_mul_ps(a, b); }

inline V sign_mask(int lane0, int lane1, int lane2, int lane3) {
    return _mm_castsi128_ps(
        _mm_setr_epi32(lane0 ? INT32_MIN : 0, lane1 ? INT32_MIN : 0, lane2 ? INT32_MIN : 0, lane3 ? INT32_MIN : 0));
}
inline V flip(V x, V mask) { return _mm_xor_ps(x, mask); }

// re and im exchanged in each value; in the upper value only.
inline V swap_parts(V x) { return _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1)); }
inline V swap_upper(V x) { return _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 1, 0)); }

// [a.lo | b.lo] and [a.hi | b.hi].
inline V lows(V a, V b) { return _mm_movelh_ps(a, b); }
inline V highs(V a, V b) { return _mm_movehl_ps(b, a); }

// -j z = (im, -re) and +j z = (-im, re), for both values of a register.
inline V times_minus_j(V x) { return swap_parts(flip(x, sign_mask(1, 0, 1, 0))); }
inline V times_plus_j(V x) { return swap_parts(flip(x, sign_mask(0, 1, 0, 1))); }

// The rotation the forward transform takes by -j, and its inverse by +j.
template <bool kInverse>
inline V rot(V x) {
    return kInverse ? times_plus_j(x) : times_minus_j(x);
}

// The 4-point butterfly on two independent transforms side by side.
template <bool kInverse>
inline void butterfly4(V y0, V y1, V y2, V y3, V out[4]) {
    const V a = add(y0, y2), b = sub(y0, y2), c = add(y1, y3), d = sub(y1, y3);
    out[0] = add(a, c);
    out[2] = sub(a, c);
    const V rd = rot<kInverse>(d);
    out[1] = add(b, rd);
    out[3] = sub(b, rd);
}

// [Ya | Yb] by W^P and W^Q (exponents in 32nds of a turn): Y * cos + swap(Y)
// * (sin, -sin) forward, minus that second product inverse. Every value of
// the register goes through the products, also where the twiddle is 1 or
// -j; zero lanes are +0.
template <bool kInverse, int P, int Q>
inline V twiddle(V y) {
    const V c = _mm_setr_ps(cos32(P), cos32(P), cos32(Q), cos32(Q));
    const V s = _mm_setr_ps(sin32(P), negated(sin32(P)), sin32(Q), negated(sin32(Q)));
    const V yc = mul(y, c), ys = mul(swap_parts(y), s);
    return kInverse ? sub(yc, ys) : add(yc, ys);
}

// Loads and stores of whole registers and of single values (8 bytes, at
// any float-aligned address).
template <bool kAligned>
inline V load_pair(const ComplexFloat* p) {
    return kAligned ? _mm_load_ps(reinterpret_cast<const float*>(p)) : _mm_loadu_ps(reinterpret_cast<const float*>(p));
}
inline V load_one(V into, const ComplexFloat* p) { return _mm_loadl_pi(into, reinterpret_cast<const __m64*>(p)); }
inline V load_upper(V into, const ComplexFloat* p) { return _mm_loadh_pi(into, reinterpret_cast<const __m64*>(p)); }
inline void store_lower(ComplexFloat* p, V x) { _mm_storel_pi(reinterpret_cast<__m64*>(p), x); }
inline void store_upper(ComplexFloat* p, V x) { _mm_storeh_pi(reinterpret_cast<__m64*>(p), x); }

// The output side: the factor (scaled kernels) applied just before each
// store; neighbouring outputs as one aligned store or two 8-byte ones.
template <bool kScaled, bool kAligned>
struct Output {
    V factor;
    explicit Output(float f) : factor(_mm_set1_ps(f)) {}
    V scaled(V x) const { return kScaled ? mul(x, factor) : x; }
    void lower(ComplexFloat* p, V x) const { store_lower(p, scaled(x)); }
    void upper(ComplexFloat* p, V x) const { store_upper(p, scaled(x)); }
    // x = [dst[i] | dst[i + 1]].
    void pair(ComplexFloat* dst, int i, V x) const {
        const V y = scaled(x);
        if (kAligned) {
            _mm_store_ps(reinterpret_cast<float*>(dst + i), y);
        } else {
            store_lower(dst + i, y);
            store_upper(dst + i + 1, y);
        }
    }
};

inline bool both_aligned(const void* a, const void* b) {
    return ((reinterpret_cast<uintptr_t>(a) | reinterpret_cast<uintptr_t>(b)) & 15) == 0;
}

// 4 points: one element a load, one a store.
template <bool kInverse, bool kScaled>
void dft4(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    const V zero = _mm_setzero_ps();
    const V x01 = load_upper(load_one(zero, src), src + 1);
    const V x23 = load_upper(load_one(zero, src + 2), src + 3);
    const V ac = add(x01, x23), bd = sub(x01, x23);  // [a | c], [b | d]
    const V low = lows(ac, bd);                      // [a | b]
    const V high = highs(ac, rot<kInverse>(bd));     // [c | rot d]
    const V y01 = add(low, high), y23 = sub(low, high);
    const Output<kScaled, false> out(factor);
    out.lower(dst, y01);
    out.upper(dst + 1, y01);
    out.lower(dst + 2, y23);
    out.upper(dst + 3, y23);
}

// 8 points: the even and odd 4-point transforms side by side, then the
// 45-degree products as one sum and one multiplication by (c4, c4, -c4, -c4).
template <bool kInverse, bool kScaled>
void dft8(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    V eo[4];  // [E[k] | O[k]]
    butterfly4<kInverse>(load_pair<false>(src), load_pair<false>(src + 2), load_pair<false>(src + 4),
                         load_pair<false>(src + 6), eo);
    const V e02 = lows(eo[0], eo[2]), o02 = highs(eo[0], eo[2]);
    const V e13 = lows(eo[1], eo[3]), o13 = highs(eo[1], eo[3]);
    // [O[0] | rot O[2]]: the upper value's parts exchanged, then one sign.
    const V v02 = flip(swap_upper(o02), kInverse ? sign_mask(0, 0, 1, 0) : sign_mask(0, 0, 0, 1));
    // [-j O[1] | +j O[3]], added forward and subtracted inverse.
    const V turned = flip(swap_parts(o13), sign_mask(0, 1, 1, 0));
    const V sums = kInverse ? sub(o13, turned) : add(o13, turned);
    const V v13 = mul(sums, _mm_setr_ps(kC4, kC4, -kC4, -kC4));
    const V x02 = add(e02, v02), x46 = sub(e02, v02);
    const V x13 = add(e13, v13), x57 = sub(e13, v13);
    const Output<kScaled, false> out(factor);
    out.lower(dst, x02);
    out.lower(dst + 1, x13);
    out.upper(dst + 2, x02);
    out.upper(dst + 3, x13);
    out.lower(dst + 4, x46);
    out.lower(dst + 5, x57);
    out.upper(dst + 6, x46);
    out.upper(dst + 7, x57);
}

// 16 points, 4 x 4: B4 over x[r], x[r+4], x[r+8], x[r+12] for r and r + 1
// together; the twiddled registers (exponents in 16ths) [Y1[0]|Y1[1]] (0,1),
// [Y1[2]|Y1[3]] (2,3), [Y2[0]|Y2[1]] (0,2), [Y2[2]|Y2[3]] (4,6),
// [Y3[0]|Y3[1]] (0,3), [Y3[2]|Y3[3]] (6,9); then B4 across r for outputs
// k and k + 1 together.
template <bool kInverse, bool kScaled, bool kAligned>
void dft16_body(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    V y01[4], y23[4];  // [Y0[k] | Y1[k]], [Y2[k] | Y3[k]]
    butterfly4<kInverse>(load_pair<kAligned>(src), load_pair<kAligned>(src + 4), load_pair<kAligned>(src + 8),
                         load_pair<kAligned>(src + 12), y01);
    butterfly4<kInverse>(load_pair<kAligned>(src + 2), load_pair<kAligned>(src + 6), load_pair<kAligned>(src + 10),
                         load_pair<kAligned>(src + 14), y23);
    // t[r][h] = [T_r[2h] | T_r[2h + 1]].
    const V t[4][2] = {
        {lows(y01[0], y01[1]), lows(y01[2], y01[3])},
        {twiddle<kInverse, 0, 2>(highs(y01[0], y01[1])), twiddle<kInverse, 4, 6>(highs(y01[2], y01[3]))},
        {twiddle<kInverse, 0, 4>(lows(y23[0], y23[1])), twiddle<kInverse, 8, 12>(lows(y23[2], y23[3]))},
        {twiddle<kInverse, 0, 6>(highs(y23[0], y23[1])), twiddle<kInverse, 12, 18>(highs(y23[2], y23[3]))},
    };
    const Output<kScaled, kAligned> out(factor);
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        V x[4];
        butterfly4<kInverse>(t[0][h], t[1][h], t[2][h], t[3][h], x);
        out.pair(dst, 2 * h, x[0]);
        out.pair(dst, 2 * h + 4, x[1]);
        out.pair(dst, 2 * h + 8, x[2]);
        out.pair(dst, 2 * h + 12, x[3]);
    }
}

// The 8-point transform across r of the 32-point kernel, for outputs k and
// k + 1 together: t[r] = [T_r[k] | T_r[k+1]], results at k + 4m.
template <bool kInverse, bool kScaled, bool kAligned>
void dft32_columns(const V t[8], ComplexFloat* dst, int k, const Output<kScaled, kAligned>& out) {
    const V p0 = add(t[0], t[4]), p1 = add(t[1], t[5]), p2 = add(t[2], t[6]), p3 = add(t[3], t[7]);
    const V s0 = sub(t[0], t[4]), s1 = sub(t[1], t[5]), s2 = sub(t[2], t[6]), s3 = sub(t[3], t[7]);
    V even[4];
    butterfly4<kInverse>(p0, p1, p2, p3, even);
    // Odd outputs: W8 and W8^3 as c4 * S1 and c4 * S3, then sums.
    const V c4 = _mm_set1_ps(kC4);
    const V u = mul(c4, s1), v = mul(c4, s3);
    const V p = sub(u, v), w = add(u, v);
    const V r = add(s2, w), q = sub(s2, w);
    const V a = add(s0, p), b = sub(s0, p);
    const V rr = rot<kInverse>(r), rq = rot<kInverse>(q);
    out.pair(dst, k, even[0]);
    out.pair(dst, k + 4, add(a, rr));
    out.pair(dst, k + 8, even[1]);
    out.pair(dst, k + 12, sub(b, rq));
    out.pair(dst, k + 16, even[2]);
    out.pair(dst, k + 20, add(b, rq));
    out.pair(dst, k + 24, even[3]);
    out.pair(dst, k + 28, sub(a, rr));
}

// 32 points, 8 x 4: B4 over x[r], x[r+8], x[r+16], x[r+24] for r and r + 1
// together; the twiddled registers (exponents in 32nds) [Y1[0]|Y1[1]] (0,1),
// [Y1[2]|Y1[3]] (2,3), [Y2[1]|Y3[1]] (2,3), [Y2[2]|Y2[3]] (4,6),
// [Y3[2]|Y3[3]] (6,9), [Y4[1]|Y5[1]] (4,5), [Y4[2]|Y4[3]] (8,12),
// [Y5[2]|Y5[3]] (10,15), [Y6[1]|Y7[1]] (6,7), [Y6[2]|Y6[3]] (12,18),
// [Y7[2]|Y7[3]] (14,21); Y0 and Y_r[0] pass unchanged.
template <bool kInverse, bool kScaled, bool kAligned>
void dft32_body(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    V y[4][4];  // y[q][k] = [Y_2q[k] | Y_2q+1[k]]
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const ComplexFloat* x = src + 2 * q;
        butterfly4<kInverse>(load_pair<kAligned>(x), load_pair<kAligned>(x + 8), load_pair<kAligned>(x + 16),
                             load_pair<kAligned>(x + 24), y[q]);
    }
    const V w23 = twiddle<kInverse, 2, 3>(y[1][1]);  // [T2[1] | T3[1]]
    const V w45 = twiddle<kInverse, 4, 5>(y[2][1]);
    const V w67 = twiddle<kInverse, 6, 7>(y[3][1]);
    // t[h][r] = [T_r[2h] | T_r[2h + 1]].
    const V t[2][8] = {
        {lows(y[0][0], y[0][1]), twiddle<kInverse, 0, 1>(highs(y[0][0], y[0][1])), lows(y[1][0], w23),
         highs(y[1][0], w23), lows(y[2][0], w45), highs(y[2][0], w45), lows(y[3][0], w67), highs(y[3][0], w67)},
        {lows(y[0][2], y[0][3]), twiddle<kInverse, 2, 3>(highs(y[0][2], y[0][3])),
         twiddle<kInverse, 4, 6>(lows(y[1][2], y[1][3])), twiddle<kInverse, 6, 9>(highs(y[1][2], y[1][3])),
         twiddle<kInverse, 8, 12>(lows(y[2][2], y[2][3])), twiddle<kInverse, 10, 15>(highs(y[2][2], y[2][3])),
         twiddle<kInverse, 12, 18>(lows(y[3][2], y[3][3])), twiddle<kInverse, 14, 21>(highs(y[3][2], y[3][3]))},
    };
    const Output<kScaled, kAligned> out(factor);
    dft32_columns<kInverse>(t[0], dst, 0, out);
    dft32_columns<kInverse>(t[1], dst, 2, out);
}

// The 16- and 32-point kernels take aligned loads and whole-register stores
// when both arrays sit on 16 bytes; the results are the same either way.
template <bool kInverse, bool kScaled>
void dft16(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    if (both_aligned(src, dst)) dft16_body<kInverse, kScaled, true>(src, dst, factor);
    else dft16_body<kInverse, kScaled, false>(src, dst, factor);
}

template <bool kInverse, bool kScaled>
void dft32(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    if (both_aligned(src, dst)) dft32_body<kInverse, kScaled, true>(src, dst, factor);
    else dft32_body<kInverse, kScaled, false>(src, dst, factor);
}

}  // namespace

ZEL32_TARGET_END
