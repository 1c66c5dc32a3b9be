// The add_floats and add_constant_inplace entries of one path, after its
// add_floats_kernel and add_constant_kernel.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/arithmetic/add.h"
#if ZEL32_TARGET_SIMD
#include "vector/arithmetic/add_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status ZEL32_CALL add_floats(const float* a, const float* b, float* dst, int count) {
    if (Status s = check_add_floats_args(a, b, dst, count)) return s;
    add_floats_kernel(a, b, dst, count);
    return STATUS_OK;
}

// Adding zero of either sign leaves the vector bit for bit as it was.
Status ZEL32_CALL add_constant_inplace(float value, float* srcdst, int count) {
    if (Status s = check_vector_args(srcdst, count)) return s;
    if (value == 0.0f) return STATUS_OK;
    add_constant_kernel(value, srcdst, count);
    return STATUS_OK;
}

ZEL32_TARGET_END
