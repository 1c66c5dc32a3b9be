// Integer to float on the SSSE3 path (also run by the SSE4.1 and AVX
// slots).
#include <tmmintrin.h>

#include <cstring>

#include "common/args.h"
#include "vector/convert/int_to_float.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace ssse3 {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSSE3];

#include "vector/convert/int_to_float_simd.h"
#include "vector/convert/int_to_float_entries.h"

}  // namespace ssse3
}  // namespace zel32
