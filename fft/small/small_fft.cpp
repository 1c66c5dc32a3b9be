// The straight-line kernels of the generic path: the readable form of the
// transforms of 1 to 32 points.
//
// Each stage computes in the x87 unit (long double, at the precision the
// host has set); its results are rounded to float where they are set aside
// for the next stage and where they are stored. The forward
// kernels take W = exp(-j 2 pi / N), the inverse ones its conjugate, with
// +j and -j exchanged. Trivial twiddles cost nothing (1 passes, -j swaps),
// the 45-degree ones take one product a part, the rest a full complex
// product with w = (cos, -sin). The scaled kernels of 4 points and more
// multiply the first addition level, x[n] +- x[n + N/2], by the factor.
#define ZEL32_TARGET generic

#include "fft/small/small_fft.h"

#include <cstdint>
#include <cstring>

#include "common/target.h"
#include "common/x87_complex.h"
#include "fft/small/small_fft_constants.h"

ZEL32_TARGET_BEGIN

namespace {

constexpr float kMinusC4 = -kC4;

// W8 and W8^3 (conjugated for the inverse), products first.
template <bool kInverse>
inline X87Complex eighth(X87Complex z) {
    const long double t = z.re * kC4, u = z.im * kC4;
    return kInverse ? X87Complex{t - u, t + u} : X87Complex{t + u, u - t};
}
template <bool kInverse>
inline X87Complex three_eighths(X87Complex z) {
    const long double t = z.re * kMinusC4, u = z.im * kMinusC4;
    return kInverse ? X87Complex{t + u, u - t} : X87Complex{t - u, t + u};
}

// The 4-point butterfly; the scaled form multiplies its first addition
// level. The four results are rounded to float as they are set aside: an
// x87 register spilled at full width costs several times more.
template <bool kInverse, bool kScaled>
inline void butterfly4(X87Complex y0, X87Complex y1, X87Complex y2, X87Complex y3, long double factor,
                       ComplexFloat out[4]) {
    X87Complex a = y0 + y2, b = y0 - y2, c = y1 + y3, d = y1 - y3;
    if (kScaled) {
        a = a * factor;
        b = b * factor;
        c = c * factor;
        d = d * factor;
    }
    store_x87(&out[0], a + c);
    store_x87(&out[2], a - c);
    const X87Complex rd = rot<kInverse>(d);
    store_x87(&out[1], b + rd);
    store_x87(&out[3], b - rd);
}

// y by W^P, P in 32nds of a turn. pi/4 and 3 pi/4 form the sum first and
// take one product a part.
template <bool kInverse, int P>
inline X87Complex twiddle(X87Complex y) {
    static_assert(P % 4 != 0 || P <= 12, "no other multiple of pi/4 occurs in these kernels");
    if constexpr (P == 0) {
        return y;
    } else if constexpr (P == 8) {
        return rot<kInverse>(y);
    } else if constexpr (P == 4) {
        return kInverse ? X87Complex{(y.re - y.im) * kC4, (y.re + y.im) * kC4}
                        : X87Complex{(y.re + y.im) * kC4, (y.im - y.re) * kC4};
    } else if constexpr (P == 12) {
        return kInverse ? X87Complex{(y.re + y.im) * kMinusC4, (y.im - y.re) * kMinusC4}
                        : X87Complex{(y.re - y.im) * kMinusC4, (y.re + y.im) * kMinusC4};
    } else {
        constexpr float wre = cos32(P), wim = -sin32(P);
        return kInverse ? X87Complex{wre * y.re + wim * y.im, wre * y.im - wim * y.re}
                        : X87Complex{wre * y.re - wim * y.im, wim * y.re + wre * y.im};
    }
}

// Y_r[k] by W^(r k) for k = 1 to 3, Step = r in 32nds.
template <bool kInverse, int Step>
inline void twiddle_row(ComplexFloat y[4]) {
    store_x87(&y[1], twiddle<kInverse, Step>(load_x87(&y[1])));
    store_x87(&y[2], twiddle<kInverse, 2 * Step>(load_x87(&y[2])));
    store_x87(&y[3], twiddle<kInverse, 3 * Step>(load_x87(&y[3])));
}

template <bool kScaled>
void dft2(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    const long double f = x87_operand(factor);
    const X87Complex x1 = load_x87(src + 1);
    const X87Complex d = load_x87(src) - x1;
    store_x87(dst + 1, kScaled ? d * f : d);
    const X87Complex s = load_x87(src) + x1;
    store_x87(dst, kScaled ? s * f : s);
}

// All four inputs are loaded before the butterfly stores into dst.
template <bool kInverse, bool kScaled>
void dft4(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    butterfly4<kInverse, kScaled>(load_x87(src), load_x87(src + 1), load_x87(src + 2), load_x87(src + 3), factor,
                                  dst);
}

// Two 4-point transforms of the even and odd points, then radix 2.
template <bool kInverse, bool kScaled>
void dft8(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    ComplexFloat e[4], o[4];
    butterfly4<kInverse, kScaled>(load_x87(src), load_x87(src + 2), load_x87(src + 4), load_x87(src + 6), factor, e);
    butterfly4<kInverse, kScaled>(load_x87(src + 1), load_x87(src + 3), load_x87(src + 5), load_x87(src + 7), factor,
                                  o);
    const X87Complex v[4] = {load_x87(&o[0]), eighth<kInverse>(load_x87(&o[1])), rot<kInverse>(load_x87(&o[2])),
                             three_eighths<kInverse>(load_x87(&o[3]))};
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        const X87Complex ek = load_x87(&e[k]);
        store_x87(dst + k, ek + v[k]);
        store_x87(dst + k + 4, ek - v[k]);
    }
}

// 4 x 4: B4 over x[r], x[r+4], x[r+8], x[r+12], twiddles W16^(r k), B4 across r.
template <bool kInverse, bool kScaled>
void dft16(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    ComplexFloat y[4][4];
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) {
        const ComplexFloat* x = src + r;
        butterfly4<kInverse, kScaled>(load_x87(x), load_x87(x + 4), load_x87(x + 8), load_x87(x + 12), factor, y[r]);
    }
    twiddle_row<kInverse, 2>(y[1]);
    twiddle_row<kInverse, 4>(y[2]);
    twiddle_row<kInverse, 6>(y[3]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        ComplexFloat out[4];
        butterfly4<kInverse, false>(load_x87(&y[0][k]), load_x87(&y[1][k]), load_x87(&y[2][k]), load_x87(&y[3][k]), 0,
                                    out);
        dst[k] = out[0];
        dst[k + 4] = out[1];
        dst[k + 8] = out[2];
        dst[k + 12] = out[3];
    }
}

// 8 x 4: B4 over x[r], x[r+8], x[r+16], x[r+24], twiddles W32^(r k), then an
// 8-point transform across r: B4 for the even outputs, radix 2 with the
// 45-degree products for the odd ones.
template <bool kInverse, bool kScaled>
void dft32(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    ComplexFloat y[8][4];
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r) {
        const ComplexFloat* x = src + r;
        butterfly4<kInverse, kScaled>(load_x87(x), load_x87(x + 8), load_x87(x + 16), load_x87(x + 24), factor, y[r]);
    }
    twiddle_row<kInverse, 1>(y[1]);
    twiddle_row<kInverse, 2>(y[2]);
    twiddle_row<kInverse, 3>(y[3]);
    twiddle_row<kInverse, 4>(y[4]);
    twiddle_row<kInverse, 5>(y[5]);
    twiddle_row<kInverse, 6>(y[6]);
    twiddle_row<kInverse, 7>(y[7]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        ComplexFloat s[4], even[4];
        const auto t = [&](int r) { return load_x87(&y[r][k]); };
        butterfly4<kInverse, false>(t(0) + t(4), t(1) + t(5), t(2) + t(6), t(3) + t(7), 0, even);
#pragma GCC unroll 4
        for (int r = 0; r < 4; ++r) store_x87(&s[r], t(r) - t(r + 4));
        const X87Complex s0 = load_x87(&s[0]), s1 = load_x87(&s[1]);
        const X87Complex s2 = rot<kInverse>(load_x87(&s[2])), s3 = rot<kInverse>(load_x87(&s[3]));
        const X87Complex h1 = eighth<kInverse>(s1 + s3);
        const X87Complex f1 = s0 + s2;
        store_x87(dst + k + 4, f1 + h1);
        store_x87(dst + k + 20, f1 - h1);
        const X87Complex h3 = three_eighths<kInverse>(s1 - s3);
        const X87Complex f3 = s0 - s2;
        store_x87(dst + k + 12, f3 + h3);
        store_x87(dst + k + 28, f3 - h3);
        dst[k] = even[0];
        dst[k + 8] = even[1];
        dst[k + 16] = even[2];
        dst[k + 24] = even[3];
    }
}

}  // namespace

// Two 32-bit words, no floating-point load: NaN payloads and signalling
// NaNs arrive as they left.
void complex_dft1(const ComplexFloat* src, ComplexFloat* dst) {
    uint32_t words[2];
    std::memcpy(words, src, sizeof words);
    std::memcpy(dst, words, sizeof words);
}

void complex_dft1_scaled(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    const long double f = x87_operand(factor);
    store_x87(dst, load_x87(src) * f);
}

void complex_dft2(const ComplexFloat* src, ComplexFloat* dst) { dft2<false>(src, dst, 1.0f); }

void complex_dft2_scaled(const ComplexFloat* src, ComplexFloat* dst, float factor) { dft2<true>(src, dst, factor); }

ZEL32_TARGET_END

#include "fft/small/small_fft_entries.h"
