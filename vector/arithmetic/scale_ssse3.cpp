// Scaling on the SSSE3 path, which the SSE4.1 and AVX slots run too.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "vector/copy_fill/fill.h"
#include "vector/arithmetic_tuning.h"
#include "vector/arithmetic/scale.h"

namespace zel32 {
namespace ssse3 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSSE3];

#include "vector/arithmetic/scale_simd.h"
#include "vector/arithmetic/scale_entries.h"

}  // namespace ssse3
}  // namespace zel32
