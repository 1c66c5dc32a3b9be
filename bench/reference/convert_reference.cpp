/*
 * Copies, splits, joins and converts arrays one element at a time, with no state between calls;
 * the narrowing loops clamp before they cast.
 */
#include "reference/convert_reference.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace zel32::bench {

void reference_extract_real_parts(const ComplexFloat* src, float* dst, int count) {
    for (int i = 0; i < count; ++i) dst[i] = src[i].re;
}

void reference_split_complex(const ComplexFloat* src, float* re, float* im, int count) {
    for (int i = 0; i < count; ++i) {
        re[i] = src[i].re;
        im[i] = src[i].im;
    }
}

void reference_join_complex(const float* re, const float* im, ComplexFloat* dst, int count) {
    for (int i = 0; i < count; ++i) {
        dst[i].re = re[i];
        dst[i].im = im[i];
    }
}

void reference_int32_to_float(const int32_t* src, float* dst, int count, float factor) {
    // The integer is rounded to float before scaling, so 16777217 enters the product as 16777216.
    for (int i = 0; i < count; ++i) dst[i] = float(src[i]) * factor;
}

void reference_float_to_int32_trunc(const float* src, int32_t* dst, int count, float factor) {
    for (int i = 0; i < count; ++i) {
        const float p = src[i] * factor;
        // INT_MAX has no exact float, so the test uses 2^31; the largest float below it,
        // 2147483520, still fits. NaN fails both range tests and is caught by p != p, so the cast
        // sees only values it can represent.
        dst[i] = p >= 2147483648.0f ? INT_MAX : p <= -2147483648.0f ? INT_MIN : p != p ? 0 : int32_t(p);
    }
}

void reference_float_to_int32_lrintf(const float* src, int32_t* dst, int count, float factor) {
    for (int i = 0; i < count; ++i) {
        const float p = src[i] * factor;
        dst[i] = p >= 2147483648.0f ? INT_MAX : p <= -2147483648.0f ? INT_MIN : p != p ? 0 : int32_t(lrintf(p));
    }
}

void reference_double_to_float(const double* src, float* dst, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = src[i];
        // Infinities clamp to the largest finite float, while NaN fails both tests and passes
        // through the cast as NaN.
        dst[i] = x >= double(FLT_MAX) ? FLT_MAX : x <= -double(FLT_MAX) ? -FLT_MAX : float(x);
    }
}

}  // namespace zel32::bench
