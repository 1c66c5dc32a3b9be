// The straight-line kernels of 4 to 32 points on the SSSE3 path.
#include <emmintrin.h>

#include <cstdint>

#include "fft/small/small_fft.h"
#include "fft/small/small_fft_constants.h"

namespace zel32 {
namespace ssse3 {

#include "fft/small/small_fft_simd.h"

}  // namespace ssse3
}  // namespace zel32
