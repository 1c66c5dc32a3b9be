// The integer absolute values of the SSSE3 path (pabsw, pabsd); its float
// and double code is the SSE3 code.
#include <tmmintrin.h>

#include <cstring>
#include <type_traits>

#include "vector/elementwise/abs.h"

namespace zel32::ssse3 {

#include "common/lane_helpers.h"
#include "vector/elementwise/abs_simd.h"

}  // namespace zel32::ssse3
