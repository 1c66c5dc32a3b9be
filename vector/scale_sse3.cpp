// The SSE3 path: the same kernels and thresholds as paths 3 to 5, built
// for this path's instruction set.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "vector/element_access.h"
#include "vector/fill.h"
#include "vector/scale.h"

namespace zel32 {
namespace sse3 {

// Bytes covered by the block loop above which the cache is spared.
constexpr size_t kScaleSparingBytes = 0x100000;

#include "vector/scale_simd.h"
#include "vector/scale_entries.h"

}  // namespace sse3
}  // namespace zel32
