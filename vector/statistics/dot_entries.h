// The dot_product entry of one path, after its dot_product_kernel.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/statistics/dot.h"
#if ZEL32_TARGET_SIMD
#include "vector/statistics/dot_kernels_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status ZEL32_CALL dot_product(const float* a, const float* b, int count, float* result) {
    if (Status s = check_dot_args(a, b, count, result)) return s;
    dot_product_kernel(a, b, count, result);
    return STATUS_OK;
}

ZEL32_TARGET_END
