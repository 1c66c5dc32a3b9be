// Element loads and stores at any byte address: the vector operations accept
// pointers that are not multiples of the element size. Everything here has
// internal linkage, so each object keeps its own copy compiled for its own
// instruction set.
#pragma once

#include <cstring>

namespace zel32 {
namespace {

template <typename T>
inline T load(const void* p) {
    T x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

template <typename T>
inline void store(void* p, T x) {
    std::memcpy(p, &x, sizeof x);
}

inline float load_element(const float* p) { return load<float>(p); }
inline void store_element(float* p, float v) { store(p, v); }

// The value as an x87 operand that the compiler cannot trace back to a
// float. Without it, (float)(x + y) of two widened floats may be narrowed to
// a single-precision SIMD addition, which would follow MXCSR instead of the
// caller's x87 control word.
inline long double x87_operand(long double v) {
    __asm__("" : "+t"(v));
    return v;
}

// An element onto the x87 unit.
inline long double load_wide(const float* p) { return x87_operand(load_element(p)); }

}  // namespace
}  // namespace zel32
