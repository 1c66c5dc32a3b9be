// Narrow conversions, SSE3 (also SSSE3, SSE4.1 and the AVX slot): int8
// prefetches the source, and the 16-bit kernels align the destination,
// take blocks of 16 where both arrays are aligned and read misaligned
// sources with lddqu.
#include <pmmintrin.h>

#include <cstring>
#include <type_traits>

#include "common/element_access.h"
#include "vector/convert/float_to_int_shared.h"
#include "vector/convert/narrow_convert.h"

namespace zel32 {
namespace sse3 {

#include "common/lane_helpers.h"
#include "vector/convert/narrow_convert_simd.h"

void float_to_int8_kernel(const float* src, int8_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Int8>(src, dst, count, nearest, scale, ByteLoop<64>{});
}

void float_to_int16_kernel(const float* src, int16_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Int16>(src, dst, count, nearest, scale, WideWordLoop<64>{});
}

void float_to_uint16_kernel(const float* src, uint16_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Uint16>(src, dst, count, nearest, scale, WideWordLoop<96>{});
}

}  // namespace sse3
}  // namespace zel32
