// The multiply_floats_inplace entry of one path, after its
// multiply_floats_inplace_kernel.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/arithmetic/multiply.h"
#if ZEL32_TARGET_SIMD
#include "vector/arithmetic/multiply_simd.h"
#endif

// Screens the arguments, then runs the in-place product on this path's kernel.
ZEL32_TARGET_BEGIN

Status ZEL32_CALL multiply_floats_inplace(const float* src, float* srcdst, int count) {
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    // Both operands are loaded before the store, so src equal to srcdst squares each element.
    multiply_floats_inplace_kernel(src, srcdst, count);
    return STATUS_OK;
}

ZEL32_TARGET_END
