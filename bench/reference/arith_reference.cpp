/*
 * Adds and multiplies arrays element by element in independent loops that share no state. Each
 * result depends only on inputs at its own index, and a count of zero or less touches no memory.
 */
#include "reference/arith_reference.h"

namespace zel32::reference {

void add_floats(const float* a, const float* b, float* dst, int count) {
    for (int i = 0; i < count; ++i) dst[i] = a[i] + b[i];
}

void add_floats_inplace(const float* src, float* srcdst, int count) {
    for (int i = 0; i < count; ++i) srcdst[i] += src[i];
}

void add_constant_inplace(float value, float* srcdst, int count) {
    for (int i = 0; i < count; ++i) srcdst[i] += value;
}

void add_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    for (int i = 0; i < count; ++i) {
        srcdst[i].re += src[i].re;
        srcdst[i].im += src[i].im;
    }
}

void multiply_floats_inplace(const float* src, float* srcdst, int count) {
    for (int i = 0; i < count; ++i) srcdst[i] *= src[i];
}

void multiply_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    for (int i = 0; i < count; ++i) {
        // All four parts are copied first because the new real part overwrites one the imaginary
        // part still needs. With src 1+2i and srcdst 3+4i: 3 - 8 = -5 and 6 + 4 = 10.
        const float a = src[i].re, b = src[i].im, c = srcdst[i].re, d = srcdst[i].im;
        srcdst[i].re = c * a - d * b;
        srcdst[i].im = c * b + d * a;
    }
}

void add_scaled_inplace(const float* src, float value, float* srcdst, int count) {
    for (int i = 0; i < count; ++i) srcdst[i] += src[i] * value;
}

}  // namespace zel32::reference
