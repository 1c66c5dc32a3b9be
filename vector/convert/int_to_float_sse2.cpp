// Integer to float, SSE2: blocks of 4 int32, unaligned loads for a misaligned source.
#include <emmintrin.h>

#include <cstring>

#include "common/args.h"
#include "vector/convert/int_to_float.h"

namespace zel32 {
namespace sse2 {

#define ZEL32_LOAD_MISALIGNED(p) _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))
#define ZEL32_INT32_BLOCK 4
#define ZEL32_SSSE3_WIDEN 0
#include "vector/convert/int_to_float_simd.h"
#undef ZEL32_LOAD_MISALIGNED
#undef ZEL32_INT32_BLOCK
#undef ZEL32_SSSE3_WIDEN

}  // namespace sse2
}  // namespace zel32
