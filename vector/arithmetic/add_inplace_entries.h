// The add_floats_inplace and add_complex_inplace entries of one path, after
// its add_floats_inplace_kernel.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/arithmetic/add_inplace.h"
#if ZEL32_TARGET_SIMD
#include "vector/arithmetic/add_inplace_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status ZEL32_CALL add_floats_inplace(const float* src, float* srcdst, int count) {
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    add_floats_inplace_kernel(src, srcdst, count);
    return STATUS_OK;
}

// The complex vectors as their floats, through this path's add_floats_inplace.
Status ZEL32_CALL add_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    return add_complex_as_floats(add_floats_inplace, src, srcdst, count);
}

ZEL32_TARGET_END
