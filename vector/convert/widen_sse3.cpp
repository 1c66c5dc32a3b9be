// Widening kernels of the SSE3 path.
#include <pmmintrin.h>

#include <cstring>

#include "vector/convert/widen.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace sse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE3];

#include "vector/convert/widen_simd.h"

}  // namespace sse3
}  // namespace zel32
