// The scaling entries of one path, after its scale_*_kernel routines: a
// zero factor clears through the zeroing of the same path.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/arithmetic/scale.h"
#include "vector/copy_fill/fill.h"
#if ZEL32_TARGET_SIMD
#include "vector/arithmetic/scale_simd.h"
#endif

ZEL32_TARGET_BEGIN

namespace {

// A unit factor leaves every bit alone, signalling NaNs included (an ordered
// compare: a NaN factor is multiplied in). A zero factor of either sign
// gives +0.0 everywhere, where products would give -0.0 or NaN for
// negative, infinite or NaN elements.
template <typename T>
Status scale_real_inplace(T value, T* srcdst, int count, void (*kernel)(T, T*, int), Status (*zero)(T*, int)) {
    if (Status s = check_vector_args(srcdst, count)) return s;
    if (value == T(1)) return STATUS_OK;
    if (value == T(0)) return zero(srcdst, count);
    kernel(value, srcdst, count);
    return STATUS_OK;
}

}  // namespace

Status ZEL32_CALL scale_floats_inplace(float value, float* srcdst, int count) {
    return scale_real_inplace(value, srcdst, count, scale_floats_kernel, zero_floats);
}

Status ZEL32_CALL scale_doubles_inplace(double value, double* srcdst, int count) {
    return scale_real_inplace(value, srcdst, count, scale_doubles_kernel, zero_doubles);
}

// No special factor: (1, 0) still multiplies, so infinities meet 0 * inf.
Status ZEL32_CALL scale_complex_inplace(float re, float im, ComplexFloat* srcdst, int count) {
    if (Status s = check_vector_args(srcdst, count)) return s;
    scale_complex_kernel(re, im, srcdst, count);
    return STATUS_OK;
}

ZEL32_TARGET_END
