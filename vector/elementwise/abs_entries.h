// The abs_floats entry of one path, after its abs_floats_kernel.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/elementwise/abs.h"
#if ZEL32_TARGET_SIMD
#include "vector/elementwise/abs_float_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status ZEL32_CALL abs_floats(const float* src, float* dst, int count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    abs_floats_kernel(src, dst, count);
    return STATUS_OK;
}

ZEL32_TARGET_END
