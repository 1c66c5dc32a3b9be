// Helpers of the large route tests: orders 11 to 23, a per-order error
// bound, energies and bitwise comparison of raw arrays.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dft_check.h"

namespace zel32::test {

// The orders of the large route tests: every order that takes the large
// route on some path, from the generic path's first (11) to the last one
// the regular tests afford (the sweep runs 24 to 27).
constexpr int kFirstOrder = 11;
constexpr int kLastOrder = 23;

inline std::string where(int order, int flag) {
    return "order " + std::to_string(order) + " flag " + std::to_string(flag);
}

// The error of a single-precision FFT grows with the number of stages.
inline double bound(int order) { return 2.0 * order * std::ldexp(1.0, -24); }

template <typename Body>
void for_each_order(Body&& body) {
    for (int order = kFirstOrder; order <= kLastOrder; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        body(order, size_t(1) << order);
    }
}

// x times gain, in double.
inline std::vector<ComplexDouble> widened(const ComplexVector& x, double gain) {
    std::vector<ComplexDouble> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = {double(x[i].re) * gain, double(x[i].im) * gain};
    return out;
}

// sum |x|^2 in double.
inline double energy(const ComplexFloat* x, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(x[i].re) * x[i].re + double(x[i].im) * x[i].im;
    return sum;
}

// The N points at got have the bits of want (NaNs match NaNs).
inline void expect_same_bits(const ComplexFloat* got, const ComplexVector& want) {
    EXPECT_EQ(first_difference(got, want.data(), want.size()), -1);
}

}  // namespace zel32::test
