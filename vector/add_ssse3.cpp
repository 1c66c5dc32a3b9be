#include <tmmintrin.h>


#include "vector/add.h"
#include "vector/loop_includes.h"

namespace zel32 {
namespace ssse3 {

#include "vector/float_loops_simd.h"
#include "vector/add_inplace_simd.h"

}  // namespace ssse3
}  // namespace zel32
