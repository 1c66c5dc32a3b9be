// The add_scaled_inplace entry of one path, after its
// add_scaled_at_any_address, which takes arrays at any
// byte address.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/arithmetic/add_scaled.h"
#if ZEL32_TARGET_SIMD
#include "vector/arithmetic/add_scaled_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status ZEL32_CALL add_scaled_inplace(const float* src, float value, float* srcdst, int count) {
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    add_scaled_at_any_address(src, value, srcdst, count);
    return STATUS_OK;
}

ZEL32_TARGET_END
