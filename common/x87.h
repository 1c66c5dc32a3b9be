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

// The same rounding, stored straight to p (any address): the float does not
// pass through the stack and another register on its way.
inline void x87_store_float(void* p, long double v) {
    __asm__ volatile("fstps %0" : "=m"(*static_cast<float*>(p)) : "t"(v) : "st");
}

// Rounds once to double by the x87 rounding control: a store rounds to its
// format whatever the precision control, so a result that carries more bits
// (a runtime routine may return one) becomes a true double here.
inline double x87_store_double(long double v) {
    double d;
    __asm__ volatile("fstpl %0" : "=m"(d) : "t"(v) : "st");
    return d;
}

// The product a * b rounded once to double. At 64-bit precision control the
// x87 product would be rounded to 64 bits and then to 53 on the store, which
// can differ from one rounding; the precision control is set to 53 bits for
// this one multiplication and restored at once.
inline double x87_multiply_double(double a, double b) {
    uint16_t saved;
    __asm__ volatile("fnstcw %0" : "=m"(saved));
    const uint16_t pc53 = uint16_t((saved & ~0x0300) | 0x0200);
    double r;
    __asm__ volatile("fldcw %2\n\tfmull %3\n\tfldcw %4\n\tfstpl %0"
                     : "=m"(r)
                     : "t"(static_cast<long double>(a)), "m"(pc53), "m"(b), "m"(saved)
                     : "st");
    return r;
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

// The x87 unit keeps more than double precision in its registers; a trip
// through memory rounds to double where a result is defined in double.
inline double stored_double(double v) {
    volatile double d = v;
    return d;
}

}  // namespace
}  // namespace generic
}  // namespace zel32
