// add_scaled_inplace on the SSE3 path: its own entry loops, the SSE2 kernel.
#include <pmmintrin.h>

#include "vector/arithmetic/add_scaled.h"
#include "vector/arithmetic/loop_includes.h"
#include "vector/arithmetic_tuning.h"

namespace zel32 {
namespace sse3 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE3];

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/add_scaled_simd.h"
#include "vector/arithmetic/add_scaled_entries.h"

}  // namespace sse3
}  // namespace zel32
