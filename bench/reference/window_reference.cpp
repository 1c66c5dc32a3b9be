/*
 * Multiplies a block in place by window weights, either read from a table or computed per element
 * from a cosine whose angle grows by a fixed step.
 */
#include "reference/window_reference.h"

#include <cmath>

namespace zel32::bench {

void reference_table_floats(const float* table, float* x, int len) {
    for (int k = 0; k < len; ++k) x[k] *= table[k];
}

void reference_table_complex(const float* table, ComplexFloat* x, int len) {
    for (int k = 0; k < len; ++k) {
        x[k].re *= table[k];
        x[k].im *= table[k];
    }
}

namespace {
// Dividing by len - 1 puts the last element at a full turn, so both ends get the same weight up to
// rounding; len must be at least 2.
float step_of(int len) { return 6.2831853f / static_cast<float>(len - 1); }
}  // namespace

void reference_hann_cosf(float* x, int len) {
    const float step = step_of(len);
    for (int k = 0; k < len; ++k) x[k] *= 0.5f - 0.5f * cosf(step * static_cast<float>(k));
}

void reference_hamming_cosf(float* x, int len) {
    const float step = step_of(len);
    for (int k = 0; k < len; ++k) x[k] *= 0.54f - 0.46f * cosf(step * static_cast<float>(k));
}

void reference_blackman_cosf(float* x, int len, float alpha) {
    // With alpha -0.16, a0 is 0.42 and a2 is -0.08, so the weight at k = 0 is 0.42 - 0.5 + 0.08 =
    // 0.
    const float step = step_of(len), a0 = (alpha + 1) * 0.5f, a2 = alpha * 0.5f;
    for (int k = 0; k < len; ++k) {
        const float c = cosf(step * static_cast<float>(k));
        x[k] *= a0 - 0.5f * c - a2 * (2 * c * c - 1);
    }
}

void reference_hann_cosf_complex(ComplexFloat* x, int len) {
    const float step = step_of(len);
    for (int k = 0; k < len; ++k) {
        const float w = 0.5f - 0.5f * cosf(step * static_cast<float>(k));
        x[k].re *= w;
        x[k].im *= w;
    }
}

}  // namespace zel32::bench
