// A double-precision FFT for checking the longer transforms, where the
// direct DFT of dft_check.h would take too long: iterative radix-2, with
// every twiddle computed on its own in long double (no recurrence), so its
// error stays far below single precision.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "dft_check.h"

namespace zel32::test {

// X[k] = sum x[m] exp(-+j 2 pi m k / N), N a power of two. The N/2
// twiddles of length N are computed once, each on its own; a stage of
// length len reads every (N/len)-th of them.
inline std::vector<ComplexDouble> fft_double(const ComplexVector& x, bool inverse) {
    const size_t n = x.size();
    std::vector<ComplexDouble> a(n);
    for (size_t i = 0, j = 0; i < n; ++i) {
        a[j] = {double(x[i].re), double(x[i].im)};
        // j = the bit reversal of i + 1
        size_t bit = n >> 1;
        for (; bit > 0 && (j & bit); bit >>= 1) j ^= bit;
        j |= bit;
    }
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<ComplexDouble> w(n / 2);
    for (size_t k = 0; k < n / 2; ++k) {
        const long double angle = (inverse ? 2 : -2) * pi * static_cast<long double>(k) / static_cast<long double>(n);
        w[k] = {double(std::cos(angle)), double(std::sin(angle))};
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const size_t half = len / 2, stride = n / len;
        for (size_t s = 0; s < n; s += len) {
            for (size_t k = 0; k < half; ++k) {
                const ComplexDouble& wk = w[k * stride];
                ComplexDouble& lo = a[s + k];
                ComplexDouble& hi = a[s + k + half];
                const ComplexDouble t = {hi.re * wk.re - hi.im * wk.im, hi.re * wk.im + hi.im * wk.re};
                hi = {lo.re - t.re, lo.im - t.im};
                lo = {lo.re + t.re, lo.im + t.im};
            }
        }
    }
    return a;
}

// The inverse transform of the same input from the forward one: the two
// sums differ only in the sign of the exponent, so X_inverse[k] =
// X_forward[(N - k) mod N].
inline std::vector<ComplexDouble> inverse_from_forward(const std::vector<ComplexDouble>& forward) {
    const size_t n = forward.size();
    std::vector<ComplexDouble> out(n);
    for (size_t k = 0; k < n; ++k) out[k] = forward[(n - k) % n];
    return out;
}

// ||got - want|| / ||want|| over all points.
inline double relative_l2_error(const ComplexFloat* got, const std::vector<ComplexDouble>& want) {
    double err = 0, ref = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        const double dr = double(got[i].re) - want[i].re, di = double(got[i].im) - want[i].im;
        err += dr * dr + di * di;
        ref += want[i].re * want[i].re + want[i].im * want[i].im;
    }
    return std::sqrt(err / ref);
}

inline double relative_l2_error(const ComplexVector& got, const std::vector<ComplexDouble>& want) {
    return relative_l2_error(got.data(), want);
}

}  // namespace zel32::test
