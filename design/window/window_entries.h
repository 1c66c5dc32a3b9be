// The window entries of every path, after the path's hann_float_weights ..
// blackman_complex_weights, which weigh a vector of at least three elements
// given c = cos theta: the SIMD body's, or the generic ones of window.cpp.
#pragma once

#include <cmath>
#include <cstring>

#include "common/target.h"
#include "design/window/window.h"
#if ZEL32_TARGET_SIMD
#include "design/window/window_simd.h"
#endif

ZEL32_TARGET_BEGIN

namespace {

constexpr double kWindowTwoPi = 6.283185307179586;

// Checks the vector (null first, then fewer than three elements), takes the
// cosine of the angle step 2 pi / (len - 1) from the runtime and weighs.
// Hann and Blackman weigh the two ends of three elements by zero and the
// middle by one: the ends become +0.0 whatever they held (also -x, infinity
// or NaN) and the middle is left alone. Hamming has no such case.
template <typename E>
Status window_inplace(E* srcdst, int len, float alpha, bool clears_three, void (*weigh)(E*, int, double, float)) {
    if (srcdst == nullptr) return STATUS_NULL_POINTER;
    if (len < 3) return STATUS_BAD_SIZE;
    const double c = std::cos(kWindowTwoPi / double(len - 1));
    if (len == 3 && clears_three) {
        std::memset(srcdst, 0, sizeof(E));
        std::memset(srcdst + 2, 0, sizeof(E));
        return STATUS_OK;
    }
    weigh(srcdst, len, c, alpha);
    return STATUS_OK;
}

}  // namespace

Status ZEL32_CALL window_hann_float(float* srcdst, int len) {
    return window_inplace(srcdst, len, 0.0f, true, hann_float_weights);
}

Status ZEL32_CALL window_hann_complex(ComplexFloat* srcdst, int len) {
    return window_inplace(srcdst, len, 0.0f, true, hann_complex_weights);
}

Status ZEL32_CALL window_hamming_float(float* srcdst, int len) {
    return window_inplace(srcdst, len, 0.0f, false, hamming_float_weights);
}

Status ZEL32_CALL window_hamming_complex(ComplexFloat* srcdst, int len) {
    return window_inplace(srcdst, len, 0.0f, false, hamming_complex_weights);
}

Status ZEL32_CALL window_blackman_float(float* srcdst, int len, float alpha) {
    return window_inplace(srcdst, len, alpha, true, blackman_float_weights);
}

Status ZEL32_CALL window_blackman_complex(ComplexFloat* srcdst, int len, float alpha) {
    return window_inplace(srcdst, len, alpha, true, blackman_complex_weights);
}

ZEL32_TARGET_END
