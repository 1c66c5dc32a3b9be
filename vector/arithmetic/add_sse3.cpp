#include <pmmintrin.h>

#include "vector/arithmetic/add.h"
#include "vector/arithmetic/loop_includes.h"

namespace zel32 {
namespace sse3 {

// Processors with SSE3 have larger caches: stream above 10,922 blocks
// (87,384 floats, about 341 KiB per array) and prefetch above 1 MiB.
constexpr size_t kAddFloatsStreamBlocks = 0x2aaa;
constexpr size_t kAddConstantPrefetchFloats = 0x40000;

#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic/add_simd.h"

}  // namespace sse3
}  // namespace zel32
