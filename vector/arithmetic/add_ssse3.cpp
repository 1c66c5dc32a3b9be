#include <tmmintrin.h>


#include "vector/arithmetic/add.h"
#include "vector/arithmetic/loop_includes.h"

namespace zel32 {
namespace ssse3 {

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/add_inplace_simd.h"

}  // namespace ssse3
}  // namespace zel32
