// Byte copy on the SSE3 path.
#include <pmmintrin.h>

#include <cstring>

#include "vector/copy_convert_tuning.h"
#include "vector/copy_fill/cache.h"
#include "vector/copy_fill/copy.h"

namespace zel32 {
namespace sse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE3];

#include "vector/copy_fill/copy_simd.h"
#include "vector/copy_fill/copy_entries.h"

}  // namespace sse3
}  // namespace zel32
