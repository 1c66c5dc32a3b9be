/*
 * Multiplies arrays in place by one real or complex factor.
 */
#include "reference/scale_reference.h"

namespace zel32::bench {

void reference_scale_floats(float value, float* x, int count) {
    for (int i = 0; i < count; ++i) x[i] *= value;
}

void reference_scale_complex(float re, float im, ComplexFloat* x, int count) {
    for (int i = 0; i < count; ++i) {
        // Both parts are saved before either is written: 1+1i times 0.6+0.8i gives -0.2+1.4i.
        const float a = x[i].re, b = x[i].im;
        x[i].re = a * re - b * im;
        x[i].im = a * im + b * re;
    }
}

void reference_scale_doubles(double value, double* x, int count) {
    for (int i = 0; i < count; ++i) x[i] *= value;
}

}  // namespace zel32::bench
