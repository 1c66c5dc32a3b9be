// The exact scaled magnitude of 16-bit pairs, in integer arithmetic: the
// reference for the scaled int16 magnitude kernels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vector/elementwise/magnitude.h"

namespace zel32::test {

inline int64_t pair_sum(ComplexInt16 e) { return int64_t(e.re) * e.re + int64_t(e.im) * e.im; }

inline uint64_t isqrt(uint64_t v) {
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// sqrt(s) 2^-scale rounded to nearest, ties to even, capped at 32767.
inline int16_t scaled_magnitude(int64_t s, int scale) {
    uint64_t num = uint64_t(s), halvings = 0;  // the value is sqrt(num) / 2^halvings
    if (scale < 0) num <<= 2 * -scale; else halvings = uint64_t(scale);
    const uint64_t q = isqrt(num) >> halvings;
    // Compare num with (q + 1/2)^2 4^halvings, both times 4.
    const uint64_t lhs = 4 * num, rhs = (2 * q + 1) * (2 * q + 1) << (2 * halvings);
    const uint64_t r = (lhs > rhs || (lhs == rhs && (q & 1))) ? q + 1 : q;
    return int16_t(std::min<uint64_t>(r, 32767));
}

}  // namespace zel32::test
