// The complex_magnitude entry of one path, after its
// complex_magnitude_kernel.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/elementwise/magnitude.h"
#if ZEL32_TARGET_SIMD
#include "vector/elementwise/magnitude_kernels_simd.h"
#endif

// Checks the arguments, then runs the complex_magnitude_kernel compiled for the same target,
// generic or SIMD.
ZEL32_TARGET_BEGIN

Status ZEL32_CALL complex_magnitude(const ComplexFloat* src, float* dst, int count) {
    // Must precede the kernel: the SIMD one casts count to size_t unchecked, so -1 would become a
    // huge length.
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    complex_magnitude_kernel(src, dst, count);
    return STATUS_OK;
}

ZEL32_TARGET_END
