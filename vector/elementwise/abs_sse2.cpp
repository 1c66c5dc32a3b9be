#include <emmintrin.h>

#include <cstring>
#include <type_traits>

#include "vector/elementwise/abs.h"

namespace zel32::sse2 {
#include "common/lane_helpers.h"
#include "vector/elementwise/abs_simd.h"
}  // namespace zel32::sse2
