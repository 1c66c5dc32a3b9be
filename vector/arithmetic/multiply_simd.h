// The multiply_floats_inplace kernel of the SIMD paths.
#pragma once

#include "vector/arithmetic/multiply.h"
#include "vector/arithmetic/float_loops_simd.h"

ZEL32_TARGET_BEGIN

void multiply_floats_inplace_kernel(const float* src, float* srcdst, int count) {
    inplace_kernel<MulOp>(src, srcdst, count);
}

ZEL32_TARGET_END
