// Paths 2 to 5: the sums with their prefetches.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>

#include "vector/statistics/mean.h"

namespace zel32 {
namespace sse3 {

constexpr bool kMeanPrefetch = true;

#include "vector/statistics/mean_simd.h"

}  // namespace sse3
}  // namespace zel32
