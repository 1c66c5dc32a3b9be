// Complex multiplication on the SSSE3 path.
#include <tmmintrin.h>

#include "vector/arithmetic/complex_multiply.h"
#include "vector/arithmetic/loop_includes.h"
#include "vector/arithmetic_tuning.h"

namespace zel32 {
namespace ssse3 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSSE3];

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/complex_multiply_simd.h"
#include "vector/arithmetic/complex_multiply_entries.h"

}  // namespace ssse3
}  // namespace zel32
