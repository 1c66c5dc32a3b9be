// Byte copy on the SSE2 path.
#include <emmintrin.h>

#include <cstring>

#include "vector/copy_convert_tuning.h"
#include "vector/copy_fill/cache.h"
#include "vector/copy_fill/copy.h"

namespace zel32 {
namespace sse2 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE2];

#include "vector/copy_fill/copy_simd.h"
#include "vector/copy_fill/copy_entries.h"

}  // namespace sse2
}  // namespace zel32
