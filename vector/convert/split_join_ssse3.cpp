// 8-byte split and join movers, SSSE3 path, also run by SSE4.1 and the AVX
// slot (the other movers are SSE2's). Streams from about 1.4 MB (extract)
// and 2 MB (join) of destination.
#include <emmintrin.h>

#include "vector/convert/split_join.h"

namespace zel32 {
namespace ssse3 {

constexpr int kExtractF64StreamAbove = 0x2aaaa;
constexpr int kJoinF64StreamAbove = 0x20000;

#include "vector/convert/split_join_f64_simd.h"

}  // namespace ssse3
}  // namespace zel32
