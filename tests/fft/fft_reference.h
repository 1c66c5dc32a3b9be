// A double-precision complex FFT for checking the transforms: iterative
// radix-2, with every twiddle computed directly in long double (no
// recurrence), so its own error stays far below single precision.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "zel32.h"

namespace zel32::test {

using ComplexD = std::complex<double>;

// X[k] = sum x[m] exp(-+j 2 pi m k / N): forward with inverse false.
inline std::vector<ComplexD> reference_fft(const std::vector<ComplexD>& x, bool inverse) {
    const size_t n = x.size();
    std::vector<ComplexD> a(x);
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j |= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    const long double pi = 3.141592653589793238462643383279502884L;
    for (size_t len = 2; len <= n; len <<= 1) {
        const size_t half = len / 2;
        std::vector<ComplexD> w(half);
        for (size_t k = 0; k < half; ++k) {
            const long double angle = (inverse ? 2 : -2) * pi * static_cast<long double>(k) / static_cast<long double>(len);
            w[k] = ComplexD(static_cast<double>(std::cos(angle)), static_cast<double>(std::sin(angle)));
        }
        for (size_t s = 0; s < n; s += len) {
            for (size_t k = 0; k < half; ++k) {
                const ComplexD t = a[s + k + half] * w[k];
                a[s + k + half] = a[s + k] - t;
                a[s + k] += t;
            }
        }
    }
    return a;
}

inline std::vector<ComplexD> widen(const ComplexFloat* x, size_t n) {
    std::vector<ComplexD> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = ComplexD(x[i].re, x[i].im);
    return out;
}

// ||got - want|| / ||want||, both as 2-norms over every point.
inline double relative_l2_error(const ComplexFloat* got, const std::vector<ComplexD>& want) {
    double err = 0, ref = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        err += std::norm(ComplexD(got[i].re, got[i].im) - want[i]);
        ref += std::norm(want[i]);
    }
    return std::sqrt(err / ref);
}

}  // namespace zel32::test
