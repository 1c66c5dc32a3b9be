// x87 steps of the generic path that must not be left to the compiler: it
// may fold a widening and a narrowing conversion into one SSE conversion
// (which follows MXCSR, not the x87 control word), and a C cast of an
// out-of-range value has no defined result. Generic code only.
#pragma once

#include <cstdint>

namespace zel32 {
namespace generic {
namespace {

// Rounds once to float by the x87 rounding control.
inline float x87_store_float(long double v) {
    float f;
    __asm__ volatile("fstps %0" : "=m"(f) : "t"(v) : "st");
    return f;
}

// Rounds once to double by the x87 rounding control.
inline double x87_store_double(long double v) {
    double d;
    __asm__ volatile("fstpl %0" : "=m"(d) : "t"(v) : "st");
    return d;
}

// Truncates toward zero: the rounding control is set to chop for this one
// conversion and restored at once. A NaN or a value outside the int32 range
// gives the integer indefinite, -2147483648.
inline int32_t x87_chop_to_int32(long double v) {
    uint16_t saved;
    __asm__ volatile("fnstcw %0" : "=m"(saved));
    const uint16_t chop = uint16_t(saved | 0x0C00);
    int32_t r;
    __asm__ volatile("fldcw %1\n\tfistpl %0\n\tfldcw %2" : "=m"(r) : "m"(chop), "m"(saved), "t"(v) : "st");
    return r;
}

}  // namespace
}  // namespace generic
}  // namespace zel32
