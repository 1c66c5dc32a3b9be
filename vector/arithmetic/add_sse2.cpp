// add_floats and add_constant_inplace on the SSE2 path.
#include <emmintrin.h>

#include "vector/arithmetic/add.h"
#include "vector/arithmetic/loop_includes.h"
#include "vector/arithmetic_tuning.h"

namespace zel32 {
namespace sse2 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE2];

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/add_simd.h"
#include "vector/arithmetic/add_entries.h"

}  // namespace sse2
}  // namespace zel32
