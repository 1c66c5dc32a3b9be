#include <tmmintrin.h>

#include <cstring>
#include <type_traits>

#include "vector/elementwise/abs.h"

#define ZEL32_ABS_INTEGER_ONLY
namespace zel32::ssse3 {
#include "common/lane_helpers.h"
#include "vector/elementwise/abs_simd.h"
}  // namespace zel32::ssse3
