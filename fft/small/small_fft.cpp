// The straight-line kernels of the generic path: the readable form of the
// transforms of 1 to 32 points.
//
// Every value is carried in the x87 unit (long double, at the precision the
// host has set) and rounded to float only where it is stored. The forward
// kernels take W = exp(-j 2 pi / N), the inverse ones its conjugate, with
// +j and -j exchanged. Trivial twiddles cost nothing (1 passes, -j swaps),
// the 45-degree ones take one product a part, the rest a full complex
// product with w = (cos, -sin). The scaled kernels of 4 points and more
// multiply the first addition level, x[n] +- x[n + N/2], by the factor.
#include "fft/small/small_fft.h"

#include <cstdint>
#include <cstring>

#include "common/x87_complex.h"
#include "fft/small/small_fft_constants.h"

namespace zel32 {
namespace generic {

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

// The 4-point butterfly; the scaled form multiplies its first addition level.
template <bool kInverse, bool kScaled>
inline void butterfly4(X87Complex y0, X87Complex y1, X87Complex y2, X87Complex y3, long double factor,
                       X87Complex out[4]) {
    X87Complex a = y0 + y2, b = y0 - y2, c = y1 + y3, d = y1 - y3;
    if (kScaled) {
        a = a * factor;
        b = b * factor;
        c = c * factor;
        d = d * factor;
    }
    out[0] = a + c;
    out[2] = a - c;
    const X87Complex rd = rot<kInverse>(d);
    out[1] = b + rd;
    out[3] = b - rd;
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
inline void twiddle_row(X87Complex y[4]) {
    y[1] = twiddle<kInverse, Step>(y[1]);
    y[2] = twiddle<kInverse, 2 * Step>(y[2]);
    y[3] = twiddle<kInverse, 3 * Step>(y[3]);
}

template <int N>
inline void load_all(const ComplexFloat* src, X87Complex x[N]) {
#pragma GCC unroll 32
    for (int i = 0; i < N; ++i) x[i] = load_x87(src + i);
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

template <bool kInverse, bool kScaled>
void dft4(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    X87Complex x[4], y[4];
    load_all<4>(src, x);
    butterfly4<kInverse, kScaled>(x[0], x[1], x[2], x[3], factor, y);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) store_x87(dst + k, y[k]);
}

// Two 4-point transforms of the even and odd points, then radix 2.
template <bool kInverse, bool kScaled>
void dft8(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    X87Complex x[8], e[4], o[4];
    load_all<8>(src, x);
    butterfly4<kInverse, kScaled>(x[0], x[2], x[4], x[6], factor, e);
    butterfly4<kInverse, kScaled>(x[1], x[3], x[5], x[7], factor, o);
    const X87Complex v[4] = {o[0], eighth<kInverse>(o[1]), rot<kInverse>(o[2]), three_eighths<kInverse>(o[3])};
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        store_x87(dst + k, e[k] + v[k]);
        store_x87(dst + k + 4, e[k] - v[k]);
    }
}

// 4 x 4: B4 over x[r], x[r+4], x[r+8], x[r+12], twiddles W16^(r k), B4 across r.
template <bool kInverse, bool kScaled>
void dft16(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    X87Complex x[16], y[4][4];
    load_all<16>(src, x);
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) butterfly4<kInverse, kScaled>(x[r], x[r + 4], x[r + 8], x[r + 12], factor, y[r]);
    twiddle_row<kInverse, 2>(y[1]);
    twiddle_row<kInverse, 4>(y[2]);
    twiddle_row<kInverse, 6>(y[3]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        X87Complex out[4];
        butterfly4<kInverse, false>(y[0][k], y[1][k], y[2][k], y[3][k], 0, out);
        store_x87(dst + k, out[0]);
        store_x87(dst + k + 4, out[1]);
        store_x87(dst + k + 8, out[2]);
        store_x87(dst + k + 12, out[3]);
    }
}

// 8 x 4: B4 over x[r], x[r+8], x[r+16], x[r+24], twiddles W32^(r k), then an
// 8-point transform across r: B4 for the even outputs, radix 2 with the
// 45-degree products for the odd ones.
template <bool kInverse, bool kScaled>
void dft32(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    X87Complex x[32], y[8][4];
    load_all<32>(src, x);
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r) butterfly4<kInverse, kScaled>(x[r], x[r + 8], x[r + 16], x[r + 24], factor, y[r]);
    twiddle_row<kInverse, 1>(y[1]);
    twiddle_row<kInverse, 2>(y[2]);
    twiddle_row<kInverse, 3>(y[3]);
    twiddle_row<kInverse, 4>(y[4]);
    twiddle_row<kInverse, 5>(y[5]);
    twiddle_row<kInverse, 6>(y[6]);
    twiddle_row<kInverse, 7>(y[7]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        X87Complex p[4], s[4], even[4];
        for (int r = 0; r < 4; ++r) {
            p[r] = y[r][k] + y[r + 4][k];
            s[r] = y[r][k] - y[r + 4][k];
        }
        butterfly4<kInverse, false>(p[0], p[1], p[2], p[3], 0, even);
        const X87Complex f1 = s[0] + rot<kInverse>(s[2]), f3 = s[0] - rot<kInverse>(s[2]);
        const X87Complex h1 = eighth<kInverse>(s[1] + rot<kInverse>(s[3]));
        const X87Complex h3 = three_eighths<kInverse>(s[1] - rot<kInverse>(s[3]));
        store_x87(dst + k, even[0]);
        store_x87(dst + k + 8, even[1]);
        store_x87(dst + k + 16, even[2]);
        store_x87(dst + k + 24, even[3]);
        store_x87(dst + k + 4, f1 + h1);
        store_x87(dst + k + 20, f1 - h1);
        store_x87(dst + k + 12, f3 + h3);
        store_x87(dst + k + 28, f3 - h3);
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
    store_element(&dst->re, x87_store_float(load_wide(&src->re) * f));
    store_element(&dst->im, x87_store_float(load_wide(&src->im) * f));
}

void complex_dft2(const ComplexFloat* src, ComplexFloat* dst) { dft2<false>(src, dst, 1.0f); }

void complex_dft2_scaled(const ComplexFloat* src, ComplexFloat* dst, float factor) { dft2<true>(src, dst, factor); }

#include "fft/small/small_fft_entries.h"

}  // namespace generic
}  // namespace zel32
