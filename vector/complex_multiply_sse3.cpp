/*
 * Compiles the shared loop and complex-product bodies inside namespace sse3.
 */
#include <pmmintrin.h>

#include "vector/add.h"
#include "vector/complex_multiply.h"
#include "vector/loop_includes.h"

namespace zel32 {
namespace sse3 {

// Matches COMPLEX_MULTIPLY_STREAMS in the SSE3 tuning row.
constexpr bool kStreamAlignedProducts = true;
#include "vector/float_loops_simd.h"
#include "vector/complex_multiply_addsub.h"

}  // namespace sse3
}  // namespace zel32
