// The saturating double-to-float entry of one path, after its
// double_to_float_kernel.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/convert/double_to_float.h"
#if ZEL32_TARGET_SIMD
#include "vector/convert/double_to_float_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status ZEL32_CALL double_to_float_saturate(const double* src, float* dst, int count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    double_to_float_kernel(src, dst, count);
    return STATUS_OK;
}

ZEL32_TARGET_END
