// The mean on the SSE3 path, which the later paths run: the sums with
// their prefetches.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>

#include "vector/arithmetic_tuning.h"
#include "vector/statistics/mean.h"

namespace zel32 {
namespace sse3 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE3];

#include "vector/statistics/mean_simd.h"
#include "vector/statistics/mean_entries.h"

}  // namespace sse3
}  // namespace zel32
