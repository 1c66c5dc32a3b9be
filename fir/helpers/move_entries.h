// move_floats of one path, after the path's move_bytes_kernel: the SIMD
// body's, or the generic byte loop of move.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/args.h"
#include "common/target.h"
#include "fir/helpers/move.h"
#if ZEL32_TARGET_SIMD
#include "fir/helpers/move_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status move_floats(const float* src, float* dst, int32_t count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    // Pointer-sized: 4 * count of a large count does not fit an int32.
    move_bytes_kernel(src, dst, 4 * size_t(count));
    return STATUS_OK;
}

ZEL32_TARGET_END
