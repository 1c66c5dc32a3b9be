// Complex multiplication on the SSE2 path.
#include <emmintrin.h>

#include "vector/arithmetic/complex_multiply.h"
#include "vector/arithmetic/loop_includes.h"
#include "vector/arithmetic_tuning.h"

namespace zel32 {
namespace sse2 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE2];

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/complex_multiply_simd.h"
#include "vector/arithmetic/complex_multiply_entries.h"

}  // namespace sse2
}  // namespace zel32
