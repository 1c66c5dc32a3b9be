// Scaling on the SSE3 path: the same kernels and thresholds as the SSSE3
// path, built for this path's instruction set.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "vector/copy_fill/fill.h"
#include "vector/arithmetic_tuning.h"
#include "vector/arithmetic/scale.h"

namespace zel32 {
namespace sse3 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE3];

#include "vector/arithmetic/scale_simd.h"
#include "vector/arithmetic/scale_entries.h"

}  // namespace sse3
}  // namespace zel32
