// Radix passes of the generic path: decimation in time, in place, on data
// in bit-reversed order, leaving the unnormalised transform in natural
// order. The twiddles are a triple table of the transform's own order
// (entry i: w^i, w^2i, w^3i for w = exp(-j 2 pi / points), as re, im
// pairs); the inverse conjugates them. points is a power of two from 4 to
// 4096. The x87 unit computes each butterfly and every value is rounded to
// float where it is stored back into data.
//
// fft_bitrev_radix_forward / _inverse are the medium route of the generic
// path: the permutation (in place when src == dst, else a copy that leaves
// src unchanged) and then the passes, without scaling.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

namespace zel32 {

#define ZEL32_RADIX_PASSES(X, context)                                                              \
    X(context, void, fft_radix_passes_forward, (ComplexFloat* data, int points, const float* twiddles)) \
    X(context, void, fft_radix_passes_inverse, (ComplexFloat* data, int points, const float* twiddles)) \
    X(context, void, fft_bitrev_radix_forward,                                                       \
      (const ComplexFloat* src, ComplexFloat* dst, int points, const int32_t* bitrev, const float* twiddles)) \
    X(context, void, fft_bitrev_radix_inverse,                                                       \
      (const ComplexFloat* src, ComplexFloat* dst, int points, const int32_t* bitrev, const float* twiddles))

ZEL32_DECLARE_ROUTINES(ZEL32_RADIX_PASSES, generic)

}  // namespace zel32
