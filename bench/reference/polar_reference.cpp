/*
 * Computes each output from the input at the same index through the standard math functions.
 */
#include "reference/polar_reference.h"

#include <cmath>

void reference_abs(const float* src, float* dst, int count) {
    for (int i = 0; i < count; ++i) dst[i] = std::fabs(src[i]);
}

void reference_magnitude(const ComplexFloat* src, float* dst, int count) {
    // hypot avoids overflow in the intermediate squares that a plain square root of the sum could
    // hit.
    for (int i = 0; i < count; ++i) dst[i] = std::hypot(src[i].re, src[i].im);
}

void reference_phase(const ComplexFloat* src, float* dst, int count) {
    for (int i = 0; i < count; ++i) dst[i] = std::atan2(src[i].im, src[i].re);
}
