// The straight-line real kernels of the generic path: the body of
// fft/real/small_real_kernels.h on the x87 unit. Each value stays at the
// unit's precision until the kernel sets it aside (the first layer, every
// rotation) or stores it, where it is rounded to float.
#define ZEL32_TARGET generic

#include "fft/real/small_real.h"

#include <cstdint>
#include <cstring>

#include "common/target.h"
#include "fft/real/real_arithmetic.h"

ZEL32_TARGET_BEGIN

namespace {
using Ar = X87Arithmetic;
}  // namespace

// A 32-bit word, no floating-point load: NaN payloads and signalling NaNs
// arrive as they left.
void real_dft1(const float* src, float* dst) {
    uint32_t word;
    std::memcpy(&word, src, sizeof word);
    std::memcpy(dst, &word, sizeof word);
}

ZEL32_TARGET_END

#include "fft/real/small_real_entries.h"
