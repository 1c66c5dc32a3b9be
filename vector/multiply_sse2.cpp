/*
 * Builds multiply_floats_inplace from shared loop code included inside sse2, so the definition
 * lands there.
 */
#include <emmintrin.h>

#include "vector/add.h"
#include "vector/loop_includes.h"
#include "vector/multiply.h"

namespace zel32 {
namespace sse2 {

#include "vector/float_loops_simd.h"

ZEL32_DEFINE_INPLACE_OPERATION(multiply_floats_inplace, MulOp)

}  // namespace sse2
}  // namespace zel32
