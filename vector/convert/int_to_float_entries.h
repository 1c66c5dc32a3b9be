// The int32-to-float entry of every path, after the path's
// int32_to_float_unscaled(src, dst, count) and int32_to_float_times(src,
// dst, count, factor): the SIMD body's, or the generic ones of
// int_to_float.cpp. Scale 0 multiplies by nothing; any other scale by
// 2^-scale, clamped so the factor and every product stay normal floats.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/args.h"
#include "common/target.h"
#include "vector/convert/int_to_float.h"
#if ZEL32_TARGET_SIMD
#include "vector/convert/int_to_float_simd.h"
#endif

ZEL32_TARGET_BEGIN

namespace {

// 2^-scale from its exponent field, the scale clamped to
// [kIntToFloatScaleMin, kIntToFloatScaleMax].
inline float int_to_float_factor(int scale) {
    const int s = scale < kIntToFloatScaleMin ? kIntToFloatScaleMin
                  : scale > kIntToFloatScaleMax ? kIntToFloatScaleMax : scale;
    const uint32_t bits = uint32_t(127 - s) << 23;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

}  // namespace

Status ZEL32_CALL int32_to_float_scaled(const int32_t* src, float* dst, int count, int scale) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    if (scale == 0) {
        int32_to_float_unscaled(src, dst, count);
    } else {
        int32_to_float_times(src, dst, count, int_to_float_factor(scale));
    }
    return STATUS_OK;
}

ZEL32_TARGET_END
