// x87 steps shared by the design code of every path: the generic path
// computes in long double throughout, and the SIMD paths do their seeding
// and scalar loops the same way. Everything here sits in the path's
// namespace with internal linkage, so each path keeps its own copy.
#pragma once

#include <cmath>

#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// The doubles the design code is written with, as x87 operands.
constexpr long double kPi = 3.141592653589793;
constexpr long double kHalfPi = 1.5707963267948966;
constexpr long double kTwoPi = 6.283185307179586;
constexpr long double kFourPi = 12.566370614359172;

// Rounds to double through memory. A plain conversion is not enough on the
// x87 unit: the compiler may keep the wider value in a register, and a
// double the runtime returns in st(0) may carry more precision than a
// double has.
inline double to_double(long double v) {
    double d = static_cast<double>(v);
    __asm__("" : "+m"(d));
    return d;
}

// The runtime cosine of x rounded to double, its result rounded to double.
inline double cosine(long double x) { return to_double(std::cos(to_double(x))); }

}  // namespace

ZEL32_TARGET_END
