// The half-precision kernels of the SSE3 path, also run by the SSSE3,
// SSE4.1 and AVX slots.
#include <pmmintrin.h>

#include <cstring>

#include "vector/convert/half.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace sse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE3];

#include "vector/convert/half_simd.h"

}  // namespace sse3
}  // namespace zel32
