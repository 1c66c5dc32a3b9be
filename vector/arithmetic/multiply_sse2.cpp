// multiply_floats_inplace on the SSE2 path.
#include <emmintrin.h>

#include "vector/arithmetic/loop_includes.h"
#include "vector/arithmetic/multiply.h"

namespace zel32 {
namespace sse2 {

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/multiply_simd.h"
#include "vector/arithmetic/multiply_entries.h"

}  // namespace sse2
}  // namespace zel32
