// Widening kernels of the SSSE3 path, also run by the SSE4.1 and AVX slots.
#include <tmmintrin.h>

#include <cstring>

#include "vector/convert/widen.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace ssse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSSE3];

#include "vector/convert/widen_simd.h"

}  // namespace ssse3
}  // namespace zel32
