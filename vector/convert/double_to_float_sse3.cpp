// Widening kernels, SSE3 path (the saturating
// double-to-float kernel is SSE2's). Streams from about 1.4 MB (float to double) and 1.7 MB (int16 to double) of destination.
#include <pmmintrin.h>

#include <cstring>

#include "vector/convert/double_to_float.h"

namespace zel32 {
namespace sse3 {

constexpr int kFloatToDoubleStreamAbove = 0x2aaaa;
constexpr int kInt16ToDoubleStreamAbove = 0x33333;

#include "vector/convert/widen_simd.h"

}  // namespace sse3
}  // namespace zel32
