// Test data from fixed seeds: uniform floats, doubles and complex values,
// floats spread over a few binades, and values over many. Each draws from std::mt19937, one
// value after another in index order (a complex value's real part first).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "zel32.h"

namespace zel32::test {

// n values uniform in [lo, hi), drawn from gen.
template <typename T>
std::vector<T> uniform_values(std::mt19937& gen, size_t n, T lo, T hi) {
    std::uniform_real_distribution<T> d(lo, hi);
    std::vector<T> v(n);
    for (T& x : v) x = d(gen);
    return v;
}

// The same from a generator of its own, seeded with seed.
template <typename T>
std::vector<T> uniform_values(size_t n, uint32_t seed, T lo, T hi) {
    std::mt19937 gen(seed);
    return uniform_values(gen, n, lo, hi);
}

// Uniform floats in [-1, 1).
inline std::vector<float> random_floats(size_t n, uint32_t seed) { return uniform_values(n, seed, -1.0f, 1.0f); }

// n complex values whose parts are uniform in [lo, hi), drawn from gen.
inline std::vector<ComplexFloat> uniform_complex(std::mt19937& gen, size_t n, float lo, float hi) {
    const std::vector<float> parts = uniform_values(gen, 2 * n, lo, hi);
    std::vector<ComplexFloat> v(n);
    for (size_t k = 0; k < n; ++k) v[k] = {parts[2 * k], parts[2 * k + 1]};
    return v;
}

// Floats spread over a few binades (a uniform mantissa in [-1, 1) times 2^e,
// e uniform in -6 .. 0), either sign.
inline std::vector<float> random_real(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-6, 0);
    std::vector<float> x(n);
    for (float& v : x) v = std::ldexp(mantissa(gen), exponent(gen));
    return x;
}

// Values of either sign over many binades: a mantissa uniform in [1, 2)
// times 2^e, e uniform in -max_exponent .. max_exponent, then the sign.
template <typename T>
std::vector<T> mixed_magnitudes(size_t n, int max_exponent, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<T> mant(1, 2);
    std::uniform_int_distribution<int> expo(-max_exponent, max_exponent);
    std::vector<T> out(n);
    for (T& v : out) {
        const T x = std::ldexp(mant(rng), expo(rng));
        v = (rng() & 1) ? -x : x;
    }
    return out;
}

}  // namespace zel32::test
