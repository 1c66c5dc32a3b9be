/*
 * Compiles the same two header bodies into namespace ssse3, again 8 wide, but with
 * ZEL32_ADD_SCALED_KERNEL set to 1.
 */
#include <tmmintrin.h>

#include "vector/add.h"
#include "vector/add_scaled.h"
#include "vector/loop_includes.h"

namespace zel32 {
namespace ssse3 {

constexpr size_t kAddScaledEntryWidth = 8;
#define ZEL32_ADD_SCALED_KERNEL 1
#include "vector/float_loops_simd.h"
#include "vector/add_scaled_simd.h"
#undef ZEL32_ADD_SCALED_KERNEL

}  // namespace ssse3
}  // namespace zel32
