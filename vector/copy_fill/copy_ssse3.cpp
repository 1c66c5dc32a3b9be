// Byte copy on the SSSE3 path (also run by the SSE4.1 and AVX slots).
#include <tmmintrin.h>

#include <cstring>

#include "vector/copy_convert_tuning.h"
#include "vector/copy_fill/cache.h"
#include "vector/copy_fill/copy.h"

namespace zel32 {
namespace ssse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSSE3];

#include "vector/copy_fill/copy_simd.h"
#include "vector/copy_fill/copy_entries.h"

}  // namespace ssse3
}  // namespace zel32
