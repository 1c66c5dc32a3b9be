// The direct-form vector kernel of the SSE2 path, which the SSE3 path runs
// too: the broadcast table only, windows joined by shuffles.
#include <emmintrin.h>

#include <cstdint>
#include <type_traits>
#include <utility>

#include "common/element_access.h"
#include "fir/filter/direct_kernel.h"

namespace zel32 {
namespace sse2 {

#include "fir/filter/lanes_simd.h"
#include "fir/filter/direct_kernel_simd.h"

}  // namespace sse2
}  // namespace zel32
