// The double windows' entries of every path, after the path's
// weigh_hamming, weigh_hann, weigh_blackman and weigh_bartlett (each called
// with len >= 3, and with len >= 4 for Blackman and Bartlett): the SIMD
// bodies', or the generic ones of double_window.cpp.
#pragma once

#include "common/element_access.h"
#include "common/target.h"
#include "design/design_x87.h"
#include "design/double_window/double_window.h"
#if ZEL32_TARGET_SIMD
#include "design/double_window/double_window_cosine.h"
#endif

ZEL32_TARGET_BEGIN

namespace {

Status check_window_args(const double* p, int len) {
    if (p == nullptr) return STATUS_NULL_POINTER;
    if (len < 3) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

// Three-element Blackman and Bartlett windows: both ends become +0.0,
// whatever they held; the middle keeps its value.
void clear_ends(double* p, int len) {
    store(p, 0.0);
    store(p + len - 1, 0.0);
}

}  // namespace

Status window_hamming_double(double* p, int len) {
    if (Status s = check_window_args(p, len)) return s;
    weigh_hamming(p, len);
    return STATUS_OK;
}

Status window_hann_double(double* p, int len) {
    if (Status s = check_window_args(p, len)) return s;
    weigh_hann(p, len);
    return STATUS_OK;
}

Status window_blackman_double(double* p, int len, double alpha) {
    if (Status s = check_window_args(p, len)) return s;
    if (len == 3) {
        clear_ends(p, len);
        return STATUS_OK;
    }
    weigh_blackman(p, len, alpha);
    return STATUS_OK;
}

// α = −0.25 / cos²(π / (len − 1)) makes w_1 and w_{len−2} vanish (with w_0
// and w_{len−1}); len = 5 gives −0.5.
Status window_blackman_optimal_double(double* p, int len) {
    if (len < 4) return STATUS_BAD_SIZE;
    const long double half_over_c1 = 0.5L / cosine(kPi / (len - 1));
    return window_blackman_double(p, len, to_double(-(half_over_c1 * half_over_c1)));
}

Status window_bartlett_double(double* p, int len) {
    if (Status s = check_window_args(p, len)) return s;
    if (len == 3) {
        clear_ends(p, len);
        return STATUS_OK;
    }
    weigh_bartlett(p, len, to_double(2.0L / (len - 1)));
    return STATUS_OK;
}

ZEL32_TARGET_END
