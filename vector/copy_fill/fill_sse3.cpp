// The fill kernels and entries of the SSE3 path.
#include <emmintrin.h>

#include <cstring>

#include "vector/copy_convert_tuning.h"
#include "vector/copy_fill/cache.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {
namespace sse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE3];

#include "vector/copy_fill/fill_simd.h"
#include "vector/copy_fill/fill_entries.h"

}  // namespace sse3
}  // namespace zel32
