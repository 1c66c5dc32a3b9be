#include <emmintrin.h>

#include <cstring>
#include <type_traits>

#include "vector/abs.h"

namespace zel32::sse2 {
#include "common/lane_helpers.h"
#include "vector/abs_simd.h"
}  // namespace zel32::sse2
