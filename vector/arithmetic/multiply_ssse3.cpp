// multiply_floats_inplace on the SSSE3 path.
#include <tmmintrin.h>

#include "vector/arithmetic/loop_includes.h"
#include "vector/arithmetic/multiply.h"

namespace zel32 {
namespace ssse3 {

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/multiply_simd.h"
#include "vector/arithmetic/multiply_entries.h"

}  // namespace ssse3
}  // namespace zel32
