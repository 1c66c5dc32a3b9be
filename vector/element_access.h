// Element loads and stores at any address, for the generic path: the
// element-wise operations accept pointers that are not multiples of the
// element size. Internal to each file that includes it.
#pragma once

#include <cstring>

namespace zel32 {
namespace {

inline float load_element(const float* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store_element(float* p, float v) { std::memcpy(p, &v, sizeof v); }

// The value as an x87 operand that the compiler cannot trace back to a
// float. Without it, (float)(x + y) of two widened floats may be narrowed to
// a single-precision SIMD addition, which would follow MXCSR instead of the
// caller's x87 control word.
inline long double x87_operand(long double v) {
    __asm__("" : "+t"(v));
    return v;
}

inline long double load_wide(const float* p) { return x87_operand(load_element(p)); }

}  // namespace
}  // namespace zel32
