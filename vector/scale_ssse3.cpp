// The kernels and entries that paths 3, 4 and 5 share.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "vector/element_access.h"
#include "vector/fill.h"
#include "vector/scale.h"

namespace zel32 {
namespace ssse3 {

// Bytes covered by the block loop above which the cache is spared.
constexpr size_t kScaleSparingBytes = 0x100000;

#include "vector/scale_simd.h"
#include "vector/scale_entries.h"

}  // namespace ssse3
}  // namespace zel32
