#include <emmintrin.h>

#include "vector/arithmetic/add.h"
#include "vector/arithmetic/loop_includes.h"
#include "vector/arithmetic/multiply.h"

namespace zel32 {
namespace sse2 {

#include "vector/arithmetic/float_loops_simd.h"

ZEL32_DEFINE_INPLACE_OPERATION(multiply_floats_inplace, MulOp)

}  // namespace sse2
}  // namespace zel32
