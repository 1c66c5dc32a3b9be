// The straight-line real kernels of the SSE3 path.
#include "fft/real/real_arithmetic.h"
#include "fft/real/small_real.h"
#include "fft/small/small_fft_constants.h"

namespace zel32 {
namespace sse3 {

#include "fft/real/small_real_simd.h"

}  // namespace sse3
}  // namespace zel32
