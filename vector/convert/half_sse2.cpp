// Half-precision kernels of the SSE2 path.
#include <emmintrin.h>

#include <cstring>

#include "vector/convert/half.h"

namespace zel32::sse2 {

#define ZEL32_HALF_LOAD_MISALIGNED(p) _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))
#define ZEL32_HALF_DST_HEAD 0
#include "vector/convert/half_simd.h"
#undef ZEL32_HALF_DST_HEAD
#undef ZEL32_HALF_LOAD_MISALIGNED

}  // namespace zel32::sse2
