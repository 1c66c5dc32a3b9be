// The straight-line real kernels of the SSE2 path.
#include "fft/real/real_arithmetic.h"
#include "fft/real/small_real.h"
#include "fft/small/small_fft_constants.h"

namespace zel32 {
namespace sse2 {

#include "fft/real/small_real_simd.h"

// The 2-point and scaled single-sample kernels of every SIMD path.
ZEL32_SMALL_REAL_DEFINE_PAIRS()

}  // namespace sse2
}  // namespace zel32
