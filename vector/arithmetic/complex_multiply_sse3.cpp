// Complex multiplication on the SSE3 path.
#include <pmmintrin.h>

#include "vector/arithmetic/complex_multiply.h"
#include "vector/arithmetic/loop_includes.h"
#include "vector/arithmetic_tuning.h"

namespace zel32 {
namespace sse3 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE3];

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/complex_multiply_simd.h"
#include "vector/arithmetic/complex_multiply_entries.h"

}  // namespace sse3
}  // namespace zel32
