#include "vector/scale.h"

#include "vector/fill.h"

namespace zel32 {

Status check_scale_args(const void* srcdst, int count) {
    if (srcdst == nullptr) return STATUS_NULL_POINTER;
    if (count < 1) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

namespace generic {

// The x87 unit multiplies at the caller's precision control and rounds once
// on the store; a product of two floats is exact at 53 or 64 bits.
Status ZEL32_CALL scale_floats_inplace(float value, float* srcdst, int count) {
    if (Status s = check_scale_args(srcdst, count)) return s;
    if (value == 1.0f) return STATUS_OK;
    if (value == 0.0f) return zero_floats(srcdst, count);
    const long double v = value;
    for (int i = 0; i < count; ++i) srcdst[i] = static_cast<float>(srcdst[i] * v);
    return STATUS_OK;
}

Status ZEL32_CALL scale_doubles_inplace(double value, double* srcdst, int count) {
    if (Status s = check_scale_args(srcdst, count)) return s;
    if (value == 1.0) return STATUS_OK;
    if (value == 0.0) return zero_doubles(srcdst, count);
    const long double v = value;
    for (int i = 0; i < count; ++i) srcdst[i] = static_cast<double>(srcdst[i] * v);
    return STATUS_OK;
}

// No special factor: (1, 0) still multiplies, so infinities meet 0 * inf.
Status ZEL32_CALL scale_complex_inplace(float re, float im, ComplexFloat* srcdst, int count) {
    if (Status s = check_scale_args(srcdst, count)) return s;
    const long double cr = re, ci = im;
    for (int i = 0; i < count; ++i) {
        const long double a = srcdst[i].re, b = srcdst[i].im;
        srcdst[i].re = static_cast<float>(cr * a - ci * b);
        srcdst[i].im = static_cast<float>(ci * a + cr * b);
    }
    return STATUS_OK;
}

}  // namespace generic

}  // namespace zel32
