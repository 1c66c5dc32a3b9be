// Scaling on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/arithmetic/scale.h"

#include <cstring>

#include "common/element_access.h"
#include "vector/copy_fill/fill.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// The x87 unit multiplies at the caller's precision control and rounds once
// on the store; a product of two floats is exact at 53 or 64 bits, so the
// result is the single-precision product. Because of that exactness the
// compiler may narrow the multiply to a single-precision SIMD one, which
// would follow MXCSR (flush-to-zero) where x87 code does not: the factor
// is an opaque x87 operand so the multiply stays an x87 one.
void scale_floats_kernel(float value, float* srcdst, int count) {
    const long double v = x87_operand(value);
    unsigned char* p = reinterpret_cast<unsigned char*>(srcdst);
    for (int i = 0; i < count; ++i, p += 4) store(p, static_cast<float>(load<float>(p) * v));
}

void scale_doubles_kernel(double value, double* srcdst, int count) {
    const long double v = value;
    unsigned char* p = reinterpret_cast<unsigned char*>(srcdst);
    for (int i = 0; i < count; ++i, p += 8) store(p, static_cast<double>(load<double>(p) * v));
}

// Both products are exact; their difference or sum is rounded at the
// precision control, then once more to float on the store.
void scale_complex_kernel(float re, float im, ComplexFloat* srcdst, int count) {
    const long double cr = re, ci = im;
    unsigned char* p = reinterpret_cast<unsigned char*>(srcdst);
    for (int i = 0; i < count; ++i, p += 8) {
        const long double a = load<float>(p), b = load<float>(p + 4);
        store(p, static_cast<float>(cr * a - ci * b));
        store(p + 4, static_cast<float>(ci * a + cr * b));
    }
}

}  // namespace

ZEL32_TARGET_END

#include "vector/arithmetic/scale_entries.h"
