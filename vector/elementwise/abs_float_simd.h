// The float and double absolute-value kernels of the SSE2 and SSE3 paths
// (the later paths run the SSE3 ones), and the in-place double kernel of
// the SSE3 path: the sign bits cleared with the loop
// of that header.
#pragma once

#include <cstdint>

#include "common/target.h"
#include "vector/elementwise/abs.h"
#include "vector/elementwise/abs_simd.h"

ZEL32_TARGET_BEGIN

namespace {

struct ClearSigns {
    __m128i mask;
    __m128i operator()(__m128i v) const { return _mm_and_si128(v, mask); }
};

// All ones shifted right by one per lane, made in a register: the barrier
// keeps the compiler from turning it into a constant load.
inline __m128i ones() {
    __m128i v = _mm_set1_epi32(-1);
    __asm__("" : "+x"(v));
    return v;
}

}  // namespace

void abs_floats_kernel(const float* src, float* dst, int count) {
    const ClearSigns op{_mm_srli_epi32(ones(), 1)};
    const unsigned char* s = bytes_of(src);
    unsigned char* d = bytes_of(dst);
    if (size_t len = head(s, d, size_t(count) * 4, 4, op)) blocks_and_tail<4, false>(s, d, len, op);
}

void abs_doubles_kernel(const double* src, double* dst, int count) {
    const ClearSigns op{_mm_srli_epi64(ones(), 1)};
    const unsigned char* s = bytes_of(src);
    unsigned char* d = bytes_of(dst);
    size_t len = size_t(count) * 8;
    if (address_of(d) & 8) apply8(s, d, op), s += 8, d += 8, len -= 8;
    blocks_and_tail<4, false>(s, d, len, op);
}

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_sse3
// Only the high word of each double holds its sign.
void abs_doubles_inplace_kernel(double* srcdst, int count) {
    if (count <= 0) return;
    using Word = uint32_t __attribute__((may_alias));
    Word* high = reinterpret_cast<Word*>(srcdst) + 1;
    const size_t n = size_t(count);
    size_t k = 0;
    for (; n - k >= 8; k += 8) {
        for (size_t i = 0; i < 8; ++i) high[2 * (k + i)] &= 0x7FFFFFFFu;
    }
    for (; k < n; ++k) high[2 * k] &= 0x7FFFFFFFu;
}
#endif

ZEL32_TARGET_END
