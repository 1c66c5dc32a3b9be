// The add_floats_inplace kernel of the SIMD paths.
#pragma once

#include "vector/arithmetic/add_inplace.h"
#include "vector/arithmetic/float_loops_simd.h"

ZEL32_TARGET_BEGIN

void add_floats_inplace_kernel(const float* src, float* srcdst, int count) {
    inplace_kernel<AddOp>(src, srcdst, count);
}

ZEL32_TARGET_END
