// Absolute values on the SSE2 path.
#include <emmintrin.h>

#include <cstring>
#include <type_traits>

#include "vector/elementwise/abs.h"

namespace zel32::sse2 {

#include "common/lane_helpers.h"
#include "vector/elementwise/abs_simd.h"
#include "vector/elementwise/abs_float_simd.h"
#include "vector/elementwise/abs_entries.h"

}  // namespace zel32::sse2
