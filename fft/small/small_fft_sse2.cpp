// The straight-line kernels of 4 to 32 points on the SSE2 path.
#include <emmintrin.h>

#include <cstdint>

#include "fft/small/small_fft.h"
#include "fft/small/small_fft_constants.h"

namespace zel32 {
namespace sse2 {

#include "fft/small/small_fft_simd.h"

}  // namespace sse2
}  // namespace zel32
