// multiply_packed_spectra of one path, after the path's
// multiply_packed_kernel: the SIMD body's, or the generic x87 loop of
// products.cpp.
#pragma once

#include <cstdint>

#include "common/args.h"
#include "common/target.h"
#include "fir/helpers/products.h"
#if ZEL32_TARGET_SIMD
#include "fir/helpers/products_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status multiply_packed_spectra(const float* H, float* X, int32_t n) {
    if (Status s = check_vector_pair_args(H, X, n)) return s;
    multiply_packed_kernel(H, X, n);
    return STATUS_OK;
}

ZEL32_TARGET_END
