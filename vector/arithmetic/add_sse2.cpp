#include <emmintrin.h>

#include "vector/arithmetic/add.h"
#include "vector/arithmetic/loop_includes.h"

namespace zel32 {
namespace sse2 {

// Streams above 5,461 blocks (43,696 floats, about 171 KiB per array).
constexpr size_t kAddFloatsStreamBlocks = 0x1555;
// Prefetches above 512 KiB.
constexpr size_t kAddConstantPrefetchFloats = 0x20000;

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/add_simd.h"
#include "vector/arithmetic/add_inplace_simd.h"

}  // namespace sse2
}  // namespace zel32
