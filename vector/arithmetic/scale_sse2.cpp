// Scaling on the SSE2 path.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "vector/copy_fill/fill.h"
#include "vector/arithmetic_tuning.h"
#include "vector/arithmetic/scale.h"

namespace zel32 {
namespace sse2 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE2];

#include "vector/arithmetic/scale_simd.h"
#include "vector/arithmetic/scale_entries.h"

}  // namespace sse2
}  // namespace zel32
