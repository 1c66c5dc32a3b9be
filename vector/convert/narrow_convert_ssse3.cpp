// Narrow conversions on the SSSE3 path (also run by the SSE4.1 and AVX
// slots): uint8 prefetches the source.
#include <tmmintrin.h>

#include <cstring>
#include <type_traits>

#include "common/element_access.h"
#include "vector/convert/float_to_int_shared.h"
#include "vector/convert/narrow_convert.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace ssse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSSE3];

#include "common/lane_helpers.h"
#include "vector/convert/narrow_convert_simd.h"

void float_to_uint8_kernel(const float* src, uint8_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Uint8>(src, dst, count, nearest, scale, ByteLoop<kTuning.narrow.uint8_prefetch>{});
}

}  // namespace ssse3
}  // namespace zel32
