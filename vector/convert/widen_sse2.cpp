// Widening kernels of the SSE2 path.
#include <emmintrin.h>

#include <cstring>

#include "vector/convert/widen.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace sse2 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE2];

#include "vector/convert/widen_simd.h"

}  // namespace sse2
}  // namespace zel32
