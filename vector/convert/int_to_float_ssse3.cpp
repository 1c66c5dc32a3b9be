// Integer to float, SSSE3 (also SSE4.1 and the AVX slot): blocks of 8 int32, lddqu
// for a misaligned source, bytes spread by a shuffle.
#include <tmmintrin.h>

#include <cstring>

#include "common/args.h"
#include "vector/convert/int_to_float.h"

namespace zel32 {
namespace ssse3 {

#define ZEL32_LOAD_MISALIGNED(p) _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p))
#define ZEL32_INT32_BLOCK 8
#define ZEL32_SSSE3_WIDEN 1
#include "vector/convert/int_to_float_simd.h"
#undef ZEL32_LOAD_MISALIGNED
#undef ZEL32_INT32_BLOCK
#undef ZEL32_SSSE3_WIDEN

}  // namespace ssse3
}  // namespace zel32
