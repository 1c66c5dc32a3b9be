// Narrow conversions, SSSE3 (also SSE4.1 and the AVX slot): uint8
// prefetches the source.
#include <tmmintrin.h>

#include <cstring>
#include <type_traits>

#include "common/element_access.h"
#include "vector/convert/float_to_int_shared.h"
#include "vector/convert/narrow_convert.h"

namespace zel32 {
namespace ssse3 {

#include "common/lane_helpers.h"
#include "vector/convert/narrow_convert_simd.h"

void float_to_uint8_kernel(const float* src, uint8_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Uint8>(src, dst, count, nearest, scale, ByteLoop<64>{});
}

}  // namespace ssse3
}  // namespace zel32
