#include <tmmintrin.h>

#include <cstring>
#include <type_traits>

#include "vector/abs.h"

#define ZEL32_ABS_INTEGER_ONLY
namespace zel32::ssse3 {
#include "common/lane_helpers.h"
#include "vector/abs_simd.h"
}  // namespace zel32::ssse3
