// The straight-line real kernels of the SSSE3 path.
#include "fft/real/real_arithmetic.h"
#include "fft/real/small_real.h"
#include "fft/small/small_fft_constants.h"

namespace zel32 {
namespace ssse3 {

#include "fft/real/small_real_simd.h"

}  // namespace ssse3
}  // namespace zel32
