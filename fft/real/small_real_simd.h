// The straight-line real kernels of the SIMD paths, included inside one
// path's namespace: the body of fft/real/small_real_kernels.h in scalar
// single precision, one value an instruction, each operation rounded on
// its own, so every SIMD path gives the same bits.

namespace {
using Ar = ScalarArithmetic;
}  // namespace

#include "fft/real/small_real_kernels.h"
#include "fft/real/small_real_entries.h"
