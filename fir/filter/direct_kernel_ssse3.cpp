// The direct-form vector kernel of the SSSE3 path, which the SSE4.1 path and
// the AVX slot run too: the broadcast table with windows joined by byte
// alignment, and the shifted copies.
#include <tmmintrin.h>

#include <cstdint>
#include <type_traits>
#include <utility>

#include "common/element_access.h"
#include "fir/filter/direct_kernel.h"

namespace zel32 {
namespace ssse3 {

#include "fir/filter/lanes_simd.h"
#include "fir/filter/direct_kernel_simd.h"

}  // namespace ssse3
}  // namespace zel32
