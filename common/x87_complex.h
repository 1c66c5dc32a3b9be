// Complex values on the x87 unit for the generic path's transforms: each
// part a long double, loaded from a ComplexFloat at any float-aligned
// address and rounded once to float when stored. Generic code only.
#pragma once

#include "common/element_access.h"
#include "common/x87.h"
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
inline void store_x87(ComplexFloat* p, X87Complex v) {
    store_element(&p->re, x87_store_float(v.re));
    store_element(&p->im, x87_store_float(v.im));
}

// The forward transforms' -j: (re, im) -> (im, -re); the inverse's +j:
// (re, im) -> (-im, re). No arithmetic.
template <bool kInverse>
inline X87Complex rot(X87Complex z) {
    return kInverse ? X87Complex{-z.im, z.re} : X87Complex{z.im, -z.re};
}

}  // namespace
}  // namespace generic
}  // namespace zel32
