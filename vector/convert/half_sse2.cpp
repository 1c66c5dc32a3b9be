// The half-precision kernels of the SSE2 path.
#include <emmintrin.h>

#include <cstring>

#include "vector/convert/half.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace sse2 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE2];

#include "vector/convert/half_simd.h"

}  // namespace sse2
}  // namespace zel32
