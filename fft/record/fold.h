// Folded reads of a quarter-wave sine table: every twiddle of every table is
// one entry s[i] = sin(2*pi*i/2^q) or its negation, the angle folded into
// the first quarter wave in integers. Used by the table builders only;
// internal linkage, each object keeps its own copy.
#pragma once

#include <cstdint>

#include "common/element_access.h"

namespace zel32 {
namespace {

// The two negations of the tables: the triple tables and the large-order
// tables flip the sign bit (-s[0] is -0.0), TwiddleBlocks4 subtracts from
// zero (0 - s[0] is +0.0). The values are finite, so the subtraction is
// exact on any unit.
inline float negate_sign(float x) {
    const uint32_t flipped = load<uint32_t>(&x) ^ 0x80000000u;
    return load<float>(&flipped);
}
inline float negate_subtract(float x) { return 0.0f - x; }

// The angles 2*pi*m/L of a length L = 2^l, 0 <= m < L, read from a sine
// table s with stride d = 2^(q - l). Each quadrant's bound is inclusive and
// the quadrants are tried in order, so m = L/4 reads (s[0], -s[d L/4]) and
// m = L/2 reads (-s[d L/4], -s[0]).
struct Fold {
    const float* s;
    uint32_t d;
    uint32_t L;

    template <float (*Negate)(float)>
    float cos(uint32_t m) const {
        const uint32_t q = L / 4;
        if (m <= q) return s[d * (q - m)];
        if (m <= L / 2) return Negate(s[d * (m - q)]);
        if (m <= 3 * q) return Negate(s[d * (3 * q - m)]);
        return s[d * (m - 3 * q)];
    }

    // -sin(2*pi*m/L).
    template <float (*Negate)(float)>
    float minus_sin(uint32_t m) const {
        const uint32_t q = L / 4;
        if (m <= q) return Negate(s[d * m]);
        if (m <= L / 2) return Negate(s[d * (L / 2 - m)]);
        if (m <= 3 * q) return s[d * (m - L / 2)];
        return s[d * (L - m)];
    }
};

inline Fold fold(const float* sine, int32_t sine_order, int32_t length_order) {
    return Fold{sine, uint32_t(1) << (sine_order - length_order), uint32_t(1) << length_order};
}

}  // namespace
}  // namespace zel32
