// The scalar arithmetic of the straight-line real kernels on the SIMD paths
// (fft/real/small_real_kernels.h): single precision, one value an
// instruction, each operation rounded on its own, so every SIMD path gives
// the same bits.
#pragma once

#include "common/target.h"
#include "fft/real/real_arithmetic.h"

ZEL32_TARGET_BEGIN

namespace {
using Ar = ScalarArithmetic;
}  // namespace

ZEL32_TARGET_END
