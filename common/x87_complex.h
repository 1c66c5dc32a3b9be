// Complex values on the x87 unit for the generic path's transforms: each
// part a long double, loaded from a ComplexFloat at any float-aligned
// address and rounded once to float when stored. Generic code only.
#pragma once

#include "common/element_access.h"
#include "zel32.h"

namespace zel32 {
namespace generic {
namespace {

struct X87Complex {
    long double re, im;
};

inline X87Complex operator+(X87Complex a, X87Complex b) { return {a.re + b.re, a.im + b.im}; }
inline X87Complex operator-(X87Complex a, X87Complex b) { return {a.re - b.re, a.im - b.im}; }
inline X87Complex operator*(X87Complex a, long double f) { return {a.re * f, a.im * f}; }

inline X87Complex load_x87(const ComplexFloat* p) { return {load_wide(&p->re), load_wide(&p->im)}; }
// Each part rounded once by the x87 rounding control, straight into place.
inline void store_x87(ComplexFloat* p, X87Complex v) {
    __asm__ volatile("fstps %0" : "=m"(p->re) : "t"(v.re) : "st");
    __asm__ volatile("fstps %0" : "=m"(p->im) : "t"(v.im) : "st");
}

// The forward transforms' -j: (re, im) -> (im, -re); the inverse's +j:
// (re, im) -> (-im, re). No arithmetic.
template <bool kInverse>
inline X87Complex rot(X87Complex z) {
    return kInverse ? X87Complex{-z.im, z.re} : X87Complex{z.im, -z.re};
}

// w z for the forward transforms, conj(w) z for the inverse ones; w is a
// (re, im) float pair of a twiddle table. Each product is formed once on the
// x87 unit and not rounded before it is used.
template <bool kInverse>
inline X87Complex times(const float* w, X87Complex z) {
    const long double wr = w[0], wi = w[1];
    return kInverse ? X87Complex{wr * z.re + wi * z.im, wr * z.im - wi * z.re}
                    : X87Complex{wr * z.re - wi * z.im, wr * z.im + wi * z.re};
}

}  // namespace
}  // namespace generic
}  // namespace zel32
