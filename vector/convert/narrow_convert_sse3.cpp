// Narrow conversions on the SSE3 path (also run by the SSSE3, SSE4.1 and
// AVX slots): int8 prefetches the source, and the 16-bit kernels align the
// destination, take blocks of 16 where both arrays are aligned and read
// misaligned sources with lddqu.
#include <pmmintrin.h>

#include <cstring>
#include <type_traits>

#include "common/element_access.h"
#include "vector/convert/float_to_int_shared.h"
#include "vector/convert/narrow_convert.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace sse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE3];

#include "common/lane_helpers.h"
#include "vector/convert/narrow_convert_simd.h"

void float_to_int8_kernel(const float* src, int8_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Int8>(src, dst, count, nearest, scale, ByteLoop<kTuning.narrow.int8_prefetch>{});
}

void float_to_int16_kernel(const float* src, int16_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Int16>(src, dst, count, nearest, scale, WideWordLoop<kTuning.narrow.int16_prefetch>{});
}

void float_to_uint16_kernel(const float* src, uint16_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Uint16>(src, dst, count, nearest, scale, WideWordLoop<kTuning.narrow.uint16_prefetch>{});
}

}  // namespace sse3
}  // namespace zel32
