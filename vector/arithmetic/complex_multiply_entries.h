// The multiply_complex_inplace entry of one path, after its
// multiply_complex_inplace_kernel.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/arithmetic/complex_multiply.h"
#if ZEL32_TARGET_SIMD
#include "vector/arithmetic/complex_multiply_simd.h"
#endif

// Validates the arguments, then multiplies in place through the kernel built for the same target.
ZEL32_TARGET_BEGIN

Status ZEL32_CALL multiply_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    // Any nonzero status returns before the kernel, which converts count to size_t without testing
    // its sign.
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    multiply_complex_inplace_kernel(src, srcdst, count);
    return STATUS_OK;
}

ZEL32_TARGET_END
