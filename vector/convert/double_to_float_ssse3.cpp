// Widening kernels, SSSE3 path, also run by SSE4.1 and the AVX slot (the saturating
// double-to-float kernel is SSE2's). Streams from about 2.8 MB (float to double) and 3.4 MB (int16 to double) of destination.
#include <tmmintrin.h>

#include <cstring>

#include "vector/convert/double_to_float.h"

namespace zel32 {
namespace ssse3 {

constexpr int kFloatToDoubleStreamAbove = 0x55555;
constexpr int kInt16ToDoubleStreamAbove = 0x66666;

#include "vector/convert/widen_simd.h"

}  // namespace ssse3
}  // namespace zel32
