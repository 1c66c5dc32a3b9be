// find_max and find_min on the SSE3 path, which the later paths run: the
// float kernels with a prefetch of the line 128 bytes ahead once per 64-byte
// block.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "vector/arithmetic_tuning.h"
#include "vector/statistics/minmax.h"

namespace zel32 {
namespace sse3 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE3];

#include "vector/statistics/minmax_simd.h"
#include "vector/statistics/minmax_entries.h"

}  // namespace sse3
}  // namespace zel32
