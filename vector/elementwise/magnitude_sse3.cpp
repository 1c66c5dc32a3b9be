// The magnitude kernels of the SSE3 path.
#include <pmmintrin.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "vector/elementwise/magnitude.h"

namespace zel32::sse3 {

#include "common/lane_helpers.h"
#include "vector/elementwise/magnitude_simd.h"

}  // namespace zel32::sse3
