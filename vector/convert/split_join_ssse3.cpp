// The 8-byte split and join movers of the SSSE3 path, also run by the
// SSE4.1 and AVX slots (the other movers and the entries are SSE2's).
#include <emmintrin.h>

#include "vector/convert/split_join.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace ssse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSSE3];

#include "vector/convert/split_join_f64_simd.h"

}  // namespace ssse3
}  // namespace zel32
