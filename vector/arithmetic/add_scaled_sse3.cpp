#include <pmmintrin.h>

#include "vector/arithmetic/add.h"
#include "vector/arithmetic/add_scaled.h"
#include "vector/arithmetic/loop_includes.h"

namespace zel32 {
namespace sse3 {

constexpr size_t kAddScaledEntryWidth = 8;
#define ZEL32_ADD_SCALED_KERNEL 0
#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/add_scaled_simd.h"
#undef ZEL32_ADD_SCALED_KERNEL

}  // namespace sse3
}  // namespace zel32
