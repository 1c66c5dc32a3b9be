// The two arithmetics of the real FFT's scalar steps (the straight-line
// real kernels, the DC and Nyquist split): the generic path's on the x87
// unit, each value at the unit's precision and rounded to float where it
// is stored or set aside (keep), and the SIMD paths' in single precision,
// each operation rounded on its own. A path's file names its own one Ar;
// nothing here is emitted unless used, and everything has internal
// linkage, so each object keeps its own copy for its own instruction set.
#pragma once

#include "common/element_access.h"
#include "common/x87.h"

namespace zel32 {
namespace {

struct X87Arithmetic {
    using T = long double;
    static T load(const float* p) { return load_wide(p); }
    static void store(float* p, T v) { store_element(p, generic::x87_store_float(v)); }
    static T factor(float f) { return x87_operand(f); }
    static T keep(T v) { return x87_operand(generic::x87_store_float(v)); }
};

struct ScalarArithmetic {
    using T = float;
    static T load(const float* p) { return load_element(p); }
    static void store(float* p, T v) { store_element(p, v); }
    static T factor(float f) { return f; }
    static T keep(T v) { return v; }
};

}  // namespace
}  // namespace zel32
