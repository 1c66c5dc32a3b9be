// The compute_mean entry of one path, after its mean_floats_kernel. Any hint is accepted.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/statistics/mean.h"
#if ZEL32_TARGET_SIMD
#include "vector/statistics/mean_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status ZEL32_CALL compute_mean(const float* src, int count, float* result, AlgorithmHint hint) {
    if (Status s = check_reduction_args(src, count, result)) return s;
    *result = mean_floats_kernel(src, count, hint);
    return STATUS_OK;
}

ZEL32_TARGET_END
