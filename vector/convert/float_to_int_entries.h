// The float-to-int32 entry of one path, after its float_to_int32_kernel
// (truncating or nearest even) and float_to_int32_half_away_kernel.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/convert/float_to_int.h"
#if ZEL32_TARGET_SIMD
#include "vector/convert/float_to_int_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status ZEL32_CALL float_to_int32_scaled(const float* src, int32_t* dst, int count, RoundMode mode, int scale) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    if (mode == ROUND_NEAREST_EVEN) {
        float_to_int32_kernel(src, dst, count, 1, scale);
    } else if (mode == ROUND_TOWARD_ZERO) {
        float_to_int32_kernel(src, dst, count, 0, scale);
    } else {
        float_to_int32_half_away_kernel(src, dst, count, scale);
    }
    return STATUS_OK;
}

ZEL32_TARGET_END
