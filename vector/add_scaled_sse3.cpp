/*
 * Compiles the shared loop and scaled-addition bodies into namespace sse3, 8 wide, with
 * ZEL32_ADD_SCALED_KERNEL set to 0.
 */
#include <pmmintrin.h>

#include "vector/add.h"
#include "vector/add_scaled.h"
#include "vector/loop_includes.h"

namespace zel32 {
namespace sse3 {

constexpr size_t kAddScaledEntryWidth = 8;
#define ZEL32_ADD_SCALED_KERNEL 0
#include "vector/float_loops_simd.h"
#include "vector/add_scaled_simd.h"
#undef ZEL32_ADD_SCALED_KERNEL

}  // namespace sse3
}  // namespace zel32
