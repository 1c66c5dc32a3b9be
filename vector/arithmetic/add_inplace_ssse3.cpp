// add_floats_inplace and add_complex_inplace on the SSSE3 path.
#include <tmmintrin.h>

#include "vector/arithmetic/add_inplace.h"
#include "vector/arithmetic/loop_includes.h"

namespace zel32 {
namespace ssse3 {

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/add_inplace_simd.h"
#include "vector/arithmetic/add_inplace_entries.h"

}  // namespace ssse3
}  // namespace zel32
