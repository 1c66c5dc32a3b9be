// Integer to float on the SSE3 path.
#include <pmmintrin.h>

#include <cstring>

#include "common/args.h"
#include "vector/convert/int_to_float.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace sse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE3];

#include "vector/convert/int_to_float_simd.h"
#include "vector/convert/int_to_float_entries.h"

}  // namespace sse3
}  // namespace zel32
