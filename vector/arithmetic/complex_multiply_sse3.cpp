#include <pmmintrin.h>

#include "vector/arithmetic/add.h"
#include "vector/arithmetic/complex_multiply.h"
#include "vector/arithmetic/loop_includes.h"

namespace zel32 {
namespace sse3 {

constexpr bool kStreamAlignedProducts = true;
#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/complex_multiply_addsub.h"

}  // namespace sse3
}  // namespace zel32
