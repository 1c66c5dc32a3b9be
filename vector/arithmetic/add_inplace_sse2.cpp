// add_floats_inplace and add_complex_inplace on the SSE2 path.
#include <emmintrin.h>

#include "vector/arithmetic/add_inplace.h"
#include "vector/arithmetic/loop_includes.h"

namespace zel32 {
namespace sse2 {

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/add_inplace_simd.h"
#include "vector/arithmetic/add_inplace_entries.h"

}  // namespace sse2
}  // namespace zel32
