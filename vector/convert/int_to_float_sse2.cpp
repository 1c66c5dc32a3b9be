// Integer to float on the SSE2 path.
#include <emmintrin.h>

#include <cstring>

#include "common/args.h"
#include "vector/convert/int_to_float.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace sse2 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE2];

#include "vector/convert/int_to_float_simd.h"
#include "vector/convert/int_to_float_entries.h"

}  // namespace sse2
}  // namespace zel32
