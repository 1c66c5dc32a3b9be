// The find_max and find_min entries of one path, after its max_floats_kernel
// and min_floats_kernel.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/statistics/minmax.h"
#if ZEL32_TARGET_SIMD
#include "vector/statistics/minmax_simd.h"
#endif

// Each entry validates its arguments, then hands them to the kernel of the path being compiled and
// reports success.
ZEL32_TARGET_BEGIN

Status ZEL32_CALL find_max(const float* src, int count, float* result) {
    // The kernels load src[0] before testing count, so zero must stop here; result then stays
    // unwritten.
    if (Status s = check_reduction_args(src, count, result)) return s;
    max_floats_kernel(src, count, result);
    return STATUS_OK;
}

Status ZEL32_CALL find_min(const float* src, int count, float* result) {
    if (Status s = check_reduction_args(src, count, result)) return s;
    min_floats_kernel(src, count, result);
    return STATUS_OK;
}

ZEL32_TARGET_END
