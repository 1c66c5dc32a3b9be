// The 64-tap kernels of the SSSE3 path.
//
// History: groups of four outputs whose windows start at the aligned b, b+1,
// b+2, b+3 multiply each aligned source block by the matching block of all
// four copies (16 blocks for copy 0, 17 for the others); the last block
// src[b+64..b+67] is loaded as three floats, since its fourth lane meets a
// zero of every copy and src[b+67] lies past the last sample when b + 3 is
// the last output. Groups need count >= 4 and an aligned source; every other
// output is one output from copy 0 with unaligned loads.
//
// Polyphase (down factor 10): pairs of outputs from an aligned window start
// b: the even one from copy 0 and src[b..b+63], the odd one from copy 2 and
// src[b+8..b+75] (the shift of 10 split into an aligned 8 and the two
// leading zeros of copy 2); its last block is loaded as two floats, the
// other two lanes meeting zeros. Pairs need n >= 20 and an aligned source;
// the rest are single outputs from copy 0 with unaligned loads.
#define ZEL32_TARGET ssse3

#include <cstdint>

#include "common/address.h"
#include "common/element_access.h"
#include "common/target.h"
#include "fir/filter/kernel64.h"
#include "fir/filter/lanes_simd.h"

ZEL32_TARGET_BEGIN

namespace {


// (l0 + l2) + (l1 + l3).
inline float combine_one(__m128 a) {
    const __m128 h = _mm_add_ps(a, _mm_movehl_ps(a, a));
    return _mm_cvtss_f32(_mm_add_ss(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(1, 1, 1, 1))));
}

// One output from copy 0 at any source address: the even blocks and the odd
// blocks in two running sums, added at the end.
inline float one_output(const float* copy0, const float* s) {
    __m128 even = _mm_mul_ps(_mm_load_ps(copy0), _mm_loadu_ps(s));
    __m128 odd = _mm_mul_ps(_mm_load_ps(copy0 + 4), _mm_loadu_ps(s + 4));
#pragma GCC unroll 8
    for (int q = 2; q < 16; q += 2) {
        even = _mm_add_ps(even, _mm_mul_ps(_mm_load_ps(copy0 + 4 * q), _mm_loadu_ps(s + 4 * q)));
        odd = _mm_add_ps(odd, _mm_mul_ps(_mm_load_ps(copy0 + 4 * q + 4), _mm_loadu_ps(s + 4 * q + 4)));
    }
    return combine_one(_mm_add_ps(even, odd));
}

// The 16 aligned blocks of copy 0 against the aligned source at s, in one
// running sum.
inline __m128 aligned_blocks16(const float* copy, const float* s) {
    __m128 a = _mm_mul_ps(_mm_load_ps(copy), _mm_load_ps(s));
#pragma GCC unroll 15
    for (int q = 1; q < 16; ++q) a = _mm_add_ps(a, _mm_mul_ps(_mm_load_ps(copy + 4 * q), _mm_load_ps(s + 4 * q)));
    return a;
}

}  // namespace

void fir_history_64_kernel(const float* copies, const float* src, float* dst, int32_t count) {
    const float* c0 = copies;
    const float* c1 = c0 + FIR_KERNEL64_COPY;
    const float* c2 = c1 + FIR_KERNEL64_COPY;
    const float* c3 = c2 + FIR_KERNEL64_COPY;
    int32_t j = 0;
    if (count >= 4 && is_aligned<16>(src)) {
        for (; count - j >= 4; j += 4) {
            const float* s = src + j;
            CopySums r = copy_block_sums<16>(c0, FIR_KERNEL64_COPY, s);
            const __m128 v = load_three(s + 64);
            r.a1 = _mm_add_ps(r.a1, _mm_mul_ps(_mm_load_ps(c1 + 64), v));
            r.a2 = _mm_add_ps(r.a2, _mm_mul_ps(_mm_load_ps(c2 + 64), v));
            r.a3 = _mm_add_ps(r.a3, _mm_mul_ps(_mm_load_ps(c3 + 64), v));
            _mm_storeu_ps(dst + j, combine_lanes(r.a0, r.a1, r.a2, r.a3));
        }
    }
    for (; j < count; ++j) store<float>(dst + j, one_output(c0, src + j));
}

void fir_polyphase_64_kernel(const float* copies, const float* src, float* dst, int32_t n) {
    const float* c0 = copies;
    const float* c2 = copies + 2 * FIR_KERNEL64_COPY;
    int32_t b = 0;
    float* out = dst;
    if (n >= 20 && is_aligned<16>(src)) {
        for (; n >= 20; n -= 20, b += 20, out += 2) {
            const float* s = src + b;
            const __m128 even = aligned_blocks16(c0, s);
            const __m128 odd =
                _mm_add_ps(aligned_blocks16(c2, s + 8), _mm_mul_ps(_mm_load_ps(c2 + 64), load_two(s + 72)));
            store<float>(out, combine_one(even));
            store<float>(out + 1, combine_one(odd));
        }
    }
    for (; n > 0; n -= 10, b += 10, ++out) store<float>(out, one_output(c0, src + b));
}

ZEL32_TARGET_END
