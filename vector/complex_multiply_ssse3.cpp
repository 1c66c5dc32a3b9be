/*
 * Compiles the same shared bodies as the SSE3 path, inside namespace ssse3.
 */
#include <tmmintrin.h>

#include "vector/add.h"
#include "vector/complex_multiply.h"
#include "vector/loop_includes.h"

namespace zel32 {
namespace ssse3 {

// Matches the SSSE3 tuning row, which turns COMPLEX_MULTIPLY_STREAMS back off.
constexpr bool kStreamAlignedProducts = false;
#include "vector/float_loops_simd.h"
#include "vector/complex_multiply_addsub.h"

}  // namespace ssse3
}  // namespace zel32
