// 8-byte split and join movers, SSE3 path (the other movers are SSE2's).
// Streams from about 700 KB (extract) and 1 MB (join) of destination.
#include <emmintrin.h>

#include "vector/convert/split_join.h"

namespace zel32 {
namespace sse3 {

constexpr int kExtractF64StreamAbove = 0x15555;
constexpr int kJoinF64StreamAbove = 0x10000;

#include "vector/convert/split_join_f64_simd.h"

}  // namespace sse3
}  // namespace zel32
