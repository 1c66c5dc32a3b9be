// The SSE2 path: processors of this class have smaller caches, so the
// kernels start sparing them at half the size of the later paths.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "vector/element_access.h"
#include "vector/fill.h"
#include "vector/scale.h"

namespace zel32 {
namespace sse2 {

// Bytes covered by the block loop above which the cache is spared.
constexpr size_t kScaleSparingBytes = 0x80000;

#include "vector/scale_simd.h"
#include "vector/scale_entries.h"

}  // namespace sse2
}  // namespace zel32
