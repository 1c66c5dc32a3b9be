// Half-precision kernels of the SSE3 path, run by paths 2 to 5.
#include <pmmintrin.h>

#include <cstring>

#include "vector/convert/half.h"

namespace zel32::sse3 {

#define ZEL32_HALF_LOAD_MISALIGNED(p) _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p))
#define ZEL32_HALF_DST_HEAD 1
#include "vector/convert/half_simd.h"
#undef ZEL32_HALF_DST_HEAD
#undef ZEL32_HALF_LOAD_MISALIGNED

}  // namespace zel32::sse3
