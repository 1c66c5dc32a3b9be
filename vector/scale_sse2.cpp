// Scaling on the SSE2 path.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "vector/copy_fill/fill.h"
#include "vector/arithmetic_tuning.h"
#include "vector/scale.h"

namespace zel32 {
namespace sse2 {

constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE2];

#include "vector/scale_simd.h"
#include "vector/scale_entries.h"

}  // namespace sse2
}  // namespace zel32
