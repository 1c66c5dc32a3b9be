// The straight-line real transforms of 2 to 32 points, written once over an
// arithmetic Ar, in the namespace of the path common/target.h names: the
// generic path runs them on the x87
// unit, the SIMD paths in scalar single precision, so both evaluate the
// same operations in the same order. Ar provides the value type T,
// load(const float*), store(float*, T), factor(float) and keep(T): the
// point where the generic path rounds a value to float because it is set
// aside (the SIMD paths round every operation anyway).
//
// Forward, N = 2^n real samples to the packed spectrum (X[0], X[N/2], then
// Re X[k], Im X[k]), W = exp(-j 2 pi / N):
// 1. first layer s_n = x_n + x_(n+N/2), d_n = x_n - x_(n+N/2);
// 2. the even bins X[2k] are the N/2-point transform of s;
// 3. the odd bins: z_n = W^n (d_n - j d_(n+N/4)), their N/4-point complex
//    DFT Z, and X[4m+1] = Z_m, X[4m+3] = conj Z_(N/4-1-m).
// Inverse, the mirror: the first layer is X[0] +- X[N/2], 2 Re X[N/4], 2 Im
// X[N/4] and the sums and differences of X[k] and conj X[N/2-k] at every
// level; the even part is the N/2-point inverse of the even bins, the odd
// part the N/4-point complex inverse DFT z of Z_m = X[4m+1] (X[k] = conj
// X[N-k] above N/2), turned by exp(+j 2 pi n / N) and doubled into o_n and
// o_(n+N/4); x'[n] = e_n + o_n, x'[n+N/2] = e_n - o_n.
//
// No value is negated on its own: every sign comes from the order of a
// subtraction or from a negative constant. Where a complex value is carried
// with the sign of one part reversed, its name or comment says so, and the
// later subtractions are ordered to suit. A doubling is an addition of a
// value to itself, or folded into a product by sqrt(2) where the value is
// also multiplied by cos(pi/4). The scaled kernels multiply each value of
// the first layer by the factor as it is formed, and nothing else.
#pragma once

#include "common/target.h"
#include "fft/small/small_fft_constants.h"

ZEL32_TARGET_BEGIN

namespace {

// cos(pi j / 16) for j = 0 to 8; sin(pi j / 16) = cos(pi (8 - j) / 16).
constexpr float kCos16[9] = {1.0f, kC1, kC2, kC3, kC4, kC5, kC6, kC7, 0.0f};
constexpr float kSqrt2 = 0x1.6a09e6p+0f;  // 1.4142135, 2 cos(pi/4)

template <typename Ar>
struct SmallReal {
    using T = typename Ar::T;

    struct Complex {
        T re, im;
    };

    static Complex plus(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
    static Complex minus(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }

    template <bool kScaled>
    static T first(T v, T factor) {
        return Ar::keep(kScaled ? v * factor : v);
    }

    // cos and sin of 2 pi n / N as the constants of the 32nds-of-pi table.
    template <int N>
    static T cos_of(int n) {
        return T(kCos16[32 * n / N]);
    }
    template <int N>
    static T sin_of(int n) {
        return T(kCos16[8 - 32 * n / N]);
    }
    template <int N>
    static T minus_sin_of(int n) {
        return T(-kCos16[8 - 32 * n / N]);
    }

    // --- Forward --------------------------------------------------------

    template <int N, bool kScaled>
    static void forward(const T* x, T* out, T factor) {
        constexpr int kHalf = N / 2;
        T s[kHalf], d[kHalf];
#pragma GCC unroll 16
        for (int n = 0; n < kHalf; ++n) {
            s[n] = first<kScaled>(x[n] + x[n + kHalf], factor);
            // The 4-point odd bin is (d_0, -d_1): its imaginary part is
            // formed as x3 - x1.
            d[n] = first<kScaled>((N == 4 && n == 1) ? x[3] - x[1] : x[n] - x[n + kHalf], factor);
        }
        if constexpr (N == 2) {
            out[0] = s[0];
            out[1] = d[0];
        } else {
            T even[kHalf];
            forward<kHalf, false>(s, even, factor);
            out[0] = even[0];
            out[1] = even[1];
#pragma GCC unroll 8
            for (int k = 1; k < N / 4; ++k) {
                out[4 * k] = even[2 * k];
                out[4 * k + 1] = even[2 * k + 1];
            }
            odd_forward<N>(d, out);
        }
    }

    static void put(T* out, int bin, Complex v) {
        out[2 * bin] = v.re;
        out[2 * bin + 1] = v.im;
    }

    // z_n = W^n (d_n - j d_q): (cos d_n - sin d_q, -sin d_n - cos d_q).
    template <int N>
    static Complex rotate_forward(T dn, T dq, int n) {
        return {Ar::keep(cos_of<N>(n) * dn - sin_of<N>(n) * dq), Ar::keep(minus_sin_of<N>(n) * dn - cos_of<N>(n) * dq)};
    }
    // At pi/4: (c (d_n - d_q), -c (d_n + d_q)).
    static Complex rotate_forward_eighth(T dn, T dq) {
        return {Ar::keep(T(kC4) * (dn - dq)), Ar::keep(T(-kC4) * (dn + dq))};
    }

    // The 4-point DFT F of y_0 .. y_3 (y_0's imaginary part negated when
    // kNegatedIm0), returned as F_0, F_1, conj F_2, conj F_3: the odd bins
    // of 16 points, and each half of the 32-point odd bins.
    template <bool kNegatedIm0>
    static void quad_forward(Complex y0, Complex y1, Complex y2, Complex y3, Complex f[4]) {
        const T ar = y0.re + y2.re, ai = kNegatedIm0 ? y2.im - y0.im : y0.im + y2.im;  // y0 + y2
        const T br = y0.re - y2.re, bn = kNegatedIm0 ? y0.im + y2.im : y2.im - y0.im;  // y0 - y2, im negated
        const T cr = y1.re + y3.re, ci = y1.im + y3.im;                                // y1 + y3
        const T dn = y3.re - y1.re, di = y1.im - y3.im;                                // y1 - y3, re negated
        f[0] = {ar + cr, ai + ci};
        f[1] = {br + di, dn - bn};
        f[2] = {ar - cr, ci - ai};
        f[3] = {br - di, bn + dn};
    }

    template <int N>
    static void odd_forward(const T* d, T* out) {
        if constexpr (N == 4) {
            put(out, 1, {d[0], d[1]});
        } else if constexpr (N == 8) {
            const T p = Ar::keep(T(kC4) * (d[1] - d[3])), q = Ar::keep(T(-kC4) * (d[1] + d[3]));
            put(out, 1, {d[0] + p, q - d[2]});
            put(out, 3, {d[0] - p, d[2] + q});
        } else if constexpr (N == 16) {
            const Complex z0 = {d[0], d[4]};  // imaginary part negated
            const Complex z1 = rotate_forward<16>(d[1], d[5], 1);
            const Complex z2 = rotate_forward_eighth(d[2], d[6]);
            const Complex z3 = rotate_forward<16>(d[3], d[7], 3);
            Complex f[4];
            quad_forward<true>(z0, z1, z2, z3, f);
            put(out, 1, f[0]);
            put(out, 5, f[1]);
            put(out, 7, f[2]);
            put(out, 3, f[3]);
        } else {
            static_assert(N == 32, "2 to 32 points");
            Complex z[8];
#pragma GCC unroll 8
            for (int n = 1; n < 8; ++n) z[n] = n == 4 ? rotate_forward_eighth(d[4], d[12]) : rotate_forward<32>(d[n], d[n + 8], n);
            // Radix 2 by decimation in frequency: a_n = z_n + z_(n+4), b_n =
            // (z_n - z_(n+4)) exp(-j 2 pi n / 8); z_0 = (d_0, -d_8).
            const Complex a0 = {d[0] + z[4].re, z[4].im - d[8]};
            const Complex b0 = {d[0] - z[4].re, d[8] + z[4].im};  // imaginary part negated
            const Complex a1 = plus(z[1], z[5]), a2 = plus(z[2], z[6]), a3 = plus(z[3], z[7]);
            const Complex u1 = minus(z[1], z[5]), u3 = minus(z[3], z[7]);
            const Complex b1 = {Ar::keep(T(kC4) * (u1.re + u1.im)), Ar::keep(T(kC4) * (u1.im - u1.re))};
            const Complex b2 = {z[2].im - z[6].im, z[6].re - z[2].re};
            const Complex b3 = {Ar::keep(T(kC4) * (u3.im - u3.re)), Ar::keep(T(-kC4) * (u3.re + u3.im))};
            Complex f[4];
            quad_forward<false>(a0, a1, a2, a3, f);  // Z_0, Z_2, conj Z_4, conj Z_6
            put(out, 1, f[0]);
            put(out, 9, f[1]);
            put(out, 15, f[2]);
            put(out, 7, f[3]);
            quad_forward<true>(b0, b1, b2, b3, f);  // Z_1, Z_3, conj Z_5, conj Z_7
            put(out, 5, f[0]);
            put(out, 13, f[1]);
            put(out, 11, f[2]);
            put(out, 3, f[3]);
        }
    }

    // --- Inverse --------------------------------------------------------

    template <int N, bool kScaled>
    static void inverse(const T* p, T* out, T factor) {
        if constexpr (N == 2) {
            out[0] = first<kScaled>(p[0] + p[1], factor);
            out[1] = first<kScaled>(p[0] - p[1], factor);
        } else {
            constexpr int kHalf = N / 2;
            T q[kHalf], e[kHalf];
            q[0] = p[0];
            q[1] = p[1];
#pragma GCC unroll 8
            for (int k = 1; k < N / 4; ++k) {
                q[2 * k] = p[4 * k];
                q[2 * k + 1] = p[4 * k + 1];
            }
            inverse<kHalf, kScaled>(q, e, factor);
            odd_inverse<N, kScaled>(p, e, out, factor);
        }
    }

    // x'[n] = e_n + o_n and x'[n + N/2] = e_n - o_n, for v = o_n, or for
    // v = -o_n when kNegated.
    template <int N, bool kNegated>
    static void emit(const T* e, T* out, int n, T v) {
        out[n] = kNegated ? e[n] - v : e[n] + v;
        out[n + N / 2] = kNegated ? e[n] + v : e[n] - v;
    }

    // w_n = exp(+j 2 pi n / N) z_n; o_n = 2 Re w_n, o_(n+N/4) = -2 Im w_n.
    template <int N>
    static void double_turned(Complex z, int n, const T* e, T* out) {
        if (n == 0) {
            emit<N, false>(e, out, 0, z.re + z.re);
            emit<N, true>(e, out, N / 4, z.im + z.im);
        } else if (n == N / 8) {
            emit<N, false>(e, out, n, Ar::keep(T(kSqrt2) * (z.re - z.im)));
            emit<N, false>(e, out, n + N / 4, Ar::keep(T(-kSqrt2) * (z.re + z.im)));
        } else {
            const T wr = Ar::keep(cos_of<N>(n) * z.re - sin_of<N>(n) * z.im);
            const T wi = Ar::keep(sin_of<N>(n) * z.re + cos_of<N>(n) * z.im);
            emit<N, false>(e, out, n, wr + wr);
            emit<N, true>(e, out, n + N / 4, wi + wi);
        }
    }

    // The 4-point inverse DFT t of y_0 .. y_3 from p = y_0 + y_2, q = y_0 -
    // y_2, r = y_1 + y_3, s = y_1 - y_3: t_0 = p + r, t_2 = p - r, t_1 = q +
    // j s, t_3 = q - j s.
    static void quad_inverse_tail(Complex p, Complex q, Complex r, Complex s, Complex t[4]) {
        t[0] = plus(p, r);
        t[2] = minus(p, r);
        t[1] = {q.re - s.im, q.im + s.re};
        t[3] = {q.re + s.im, q.im - s.re};
    }
    // The same from y_0 .. y_3 (y_2's real part negated when kNegatedRe2).
    template <bool kNegatedRe2>
    static void quad_inverse(Complex y0, Complex y1, Complex y2, Complex y3, Complex t[4]) {
        const Complex p = {kNegatedRe2 ? y0.re - y2.re : y0.re + y2.re, y0.im + y2.im};
        const Complex q = {kNegatedRe2 ? y0.re + y2.re : y0.re - y2.re, y0.im - y2.im};
        quad_inverse_tail(p, q, plus(y1, y3), minus(y1, y3), t);
    }

    // X[k] + conj X[l] and X[k] - conj X[l] of the packed input, as first
    // layer values.
    template <bool kScaled>
    static Complex sum_conj(const T* p, int k, int l, T factor) {
        return {first<kScaled>(p[2 * k] + p[2 * l], factor), first<kScaled>(p[2 * k + 1] - p[2 * l + 1], factor)};
    }
    template <bool kScaled>
    static Complex difference_conj(const T* p, int k, int l, T factor) {
        return {first<kScaled>(p[2 * k] - p[2 * l], factor), first<kScaled>(p[2 * k + 1] + p[2 * l + 1], factor)};
    }

    template <int N, bool kScaled>
    static void odd_inverse(const T* p, const T* e, T* out, T factor) {
        if constexpr (N == 4) {
            emit<4, false>(e, out, 0, first<kScaled>(p[2] + p[2], factor));
            emit<4, true>(e, out, 1, first<kScaled>(p[3] + p[3], factor));
        } else if constexpr (N == 8) {
            const T a = first<kScaled>(p[2] + p[6], factor), b = first<kScaled>(p[2] - p[6], factor);
            const T c = first<kScaled>(p[3] + p[7], factor), d = first<kScaled>(p[3] - p[7], factor);
            emit<8, false>(e, out, 0, a + a);
            emit<8, false>(e, out, 1, Ar::keep(T(kSqrt2) * (b - c)));
            emit<8, true>(e, out, 2, d + d);
            emit<8, false>(e, out, 3, Ar::keep(T(-kSqrt2) * (b + c)));
        } else if constexpr (N == 16) {
            // Z = X[1], X[5], conj X[7], conj X[3].
            Complex z[4];
            quad_inverse_tail(sum_conj<kScaled>(p, 1, 7, factor), difference_conj<kScaled>(p, 1, 7, factor),
                              sum_conj<kScaled>(p, 5, 3, factor), difference_conj<kScaled>(p, 5, 3, factor), z);
#pragma GCC unroll 4
            for (int n = 0; n < 4; ++n) double_turned<16>(z[n], n, e, out);
        } else {
            static_assert(N == 32, "2 to 32 points");
            // Z_m = X[4m + 1], Z_(m+4) = conj X[15 - 4m]; radix 2 by
            // decimation in frequency: a_m = Z_m + Z_(m+4), b_m = (Z_m -
            // Z_(m+4)) exp(+j 2 pi m / 8).
            Complex a[4], f[4];
#pragma GCC unroll 4
            for (int m = 0; m < 4; ++m) {
                a[m] = sum_conj<kScaled>(p, 4 * m + 1, 15 - 4 * m, factor);
                f[m] = difference_conj<kScaled>(p, 4 * m + 1, 15 - 4 * m, factor);
            }
            const Complex b1 = {Ar::keep(T(kC4) * (f[1].re - f[1].im)), Ar::keep(T(kC4) * (f[1].re + f[1].im))};
            const Complex b2 = {f[2].im, f[2].re};  // j f_2, real part negated
            const Complex b3 = {Ar::keep(T(-kC4) * (f[3].re + f[3].im)), Ar::keep(T(kC4) * (f[3].re - f[3].im))};
            Complex even[4], odd[4];
            quad_inverse<false>(a[0], a[1], a[2], a[3], even);  // z_0, z_2, z_4, z_6
            quad_inverse<true>(f[0], b1, b2, b3, odd);          // z_1, z_3, z_5, z_7
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j) {
                double_turned<32>(even[j], 2 * j, e, out);
                double_turned<32>(odd[j], 2 * j + 1, e, out);
            }
        }
    }
};

// A kernel over float arrays: every input read before the first output is
// written, so dst may be src.
template <typename Ar, int N, bool kInverse, bool kScaled>
void real_kernel(const float* src, float* dst, float factor) {
    using Kernels = SmallReal<Ar>;
    using T = typename Ar::T;
    T x[N], out[N];
#pragma GCC unroll 32
    for (int i = 0; i < N; ++i) x[i] = Ar::load(src + i);
    if (kInverse) Kernels::template inverse<N, kScaled>(x, out, Ar::factor(factor));
    else Kernels::template forward<N, kScaled>(x, out, Ar::factor(factor));
#pragma GCC unroll 32
    for (int i = 0; i < N; ++i) Ar::store(dst + i, out[i]);
}

}  // namespace

ZEL32_TARGET_END
