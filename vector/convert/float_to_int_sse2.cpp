// Float to int32 on the SSE2 path: the scale factor and the half-away
// kernel of every SIMD path, and this path's truncating/nearest kernel and
// entry.
#include <emmintrin.h>

#include <cstring>

#include "common/args.h"
#include "vector/convert/float_to_int.h"
#include "vector/convert/float_to_int_shared.h"

namespace zel32 {
namespace sse2 {

__m128 pow2_scale_factor(int32_t scale) {
    const __m128 step = _mm_set_ss(scale > 0 ? 0.5f : 2.0f);
    const uint32_t steps = scale > 0 ? uint32_t(scale) : 0u - uint32_t(scale);
    __m128 v = _mm_set_ss(1.0f);
    for (uint32_t i = 0; i < steps; ++i) {
        const __m128 next = _mm_mul_ss(v, step);
        if (_mm_cvtsi128_si32(_mm_castps_si128(next)) == _mm_cvtsi128_si32(_mm_castps_si128(v))) break;
        v = next;
    }
    return _mm_shuffle_ps(v, v, 0);
}

#include "vector/convert/float_to_int_simd.h"

void float_to_int32_half_away_kernel(const float* src, int32_t* dst, int count, int scale) {
    const uint32_t saved = mxcsr_guard_enter();
    const __m128 factor = single_factor(scale);
    mxcsr_guard_round(saved, kMxcsrRoundTowardZero);
    if (!scale_has_single_factor(scale)) {
        convert_double_factor<Rounding::half_away>(src, dst, count, scale);
    } else if (scale == 0) {
        convert_half_away<false>(src, dst, count, factor);
    } else {
        convert_half_away<true>(src, dst, count, factor);
    }
    mxcsr_guard_leave(saved);
}

#include "vector/convert/float_to_int_entries.h"

}  // namespace sse2
}  // namespace zel32
