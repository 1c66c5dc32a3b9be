#include <tmmintrin.h>

#include "vector/arithmetic/add.h"
#include "vector/arithmetic/loop_includes.h"
#include "vector/arithmetic/multiply.h"

namespace zel32 {
namespace ssse3 {

#include "vector/arithmetic/float_loops_simd.h"

ZEL32_DEFINE_INPLACE_OPERATION(multiply_floats_inplace, MulOp)

}  // namespace ssse3
}  // namespace zel32
