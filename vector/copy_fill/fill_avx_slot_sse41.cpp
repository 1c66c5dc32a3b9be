// The fill kernels and entries of the AVX slot, built with the SSE4.1
// flags (vector/copy_fill/fill.h says why).
#include <emmintrin.h>

#include <cstring>

#include "vector/copy_convert_tuning.h"
#include "vector/copy_fill/cache.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {
namespace avx {

static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_AVX];

#include "vector/copy_fill/fill_simd.h"
#include "vector/copy_fill/fill_entries.h"

}  // namespace avx
}  // namespace zel32
