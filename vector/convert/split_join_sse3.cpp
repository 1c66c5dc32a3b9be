// The 8-byte split and join movers of the SSE3 path (the other movers and
// the entries are SSE2's).
#include <emmintrin.h>

#include "vector/convert/split_join.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace sse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE3];

#include "vector/convert/split_join_f64_simd.h"

}  // namespace sse3
}  // namespace zel32
