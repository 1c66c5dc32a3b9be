// Paths 2 to 5: the float kernels with a prefetch of the line 128 bytes
// ahead once per 64-byte block.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "vector/statistics/minmax.h"

namespace zel32 {
namespace sse3 {

constexpr bool kMinmaxPrefetch = true;

#include "vector/statistics/minmax_simd.h"
#include "vector/statistics/minmax_entries.h"

}  // namespace sse3
}  // namespace zel32
