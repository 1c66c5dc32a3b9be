// The multipliers of the straight-line kernels: the floats nearest to the
// cosines of the multiples of pi/16, and the folded cosine and sine of
// 2 pi p / 32 built from them. Internal linkage, so each path's object
// keeps its own copy.
#pragma once

namespace zel32 {
namespace {

constexpr float kC1 = 0x1.f6297cp-1f;  // cos(pi/16) = sin(7 pi/16), 0x3F7B14BE
constexpr float kC2 = 0x1.d906bcp-1f;  // cos(pi/8) = sin(3 pi/8), 0x3F6C835E
constexpr float kC3 = 0x1.a9b662p-1f;  // cos(3 pi/16) = sin(5 pi/16), 0x3F54DB31
constexpr float kC4 = 0x1.6a09e6p-1f;  // cos(pi/4) = sin(pi/4), 0x3F3504F3
constexpr float kC5 = 0x1.1c73b4p-1f;  // cos(5 pi/16) = sin(3 pi/16), 0x3F0E39DA
constexpr float kC6 = 0x1.87de2ap-2f;  // cos(3 pi/8) = sin(pi/8), 0x3EC3EF15
constexpr float kC7 = 0x1.8f8b84p-3f;  // cos(7 pi/16) = sin(pi/16), 0x3E47C5C2

// Negation that keeps zero at +0: a twiddle's zero lanes are +0 whatever
// the sign in front of them.
constexpr float negated(float x) { return x == 0.0f ? 0.0f : -x; }

// sin(2 pi p / 32) for any p >= 0, by quarter-wave folding.
constexpr float sin32(int p) {
    constexpr float kQuarter[9] = {0.0f, kC7, kC6, kC5, kC4, kC3, kC2, kC1, 1.0f};
    const int i = p % 32;
    return i <= 8    ? kQuarter[i]
           : i <= 16 ? kQuarter[16 - i]
           : i <= 24 ? negated(kQuarter[i - 16])
                     : negated(kQuarter[32 - i]);
}

constexpr float cos32(int p) { return sin32(p + 8); }

}  // namespace
}  // namespace zel32
