// The scalar arithmetic of the real entries on the SIMD paths (the DC and
// Nyquist split): single precision, each operation rounded on its own.
#pragma once

#include "common/target.h"
#include "fft/real/real_arithmetic.h"

ZEL32_TARGET_BEGIN

namespace {
using Ar = ScalarArithmetic;
}  // namespace

ZEL32_TARGET_END
