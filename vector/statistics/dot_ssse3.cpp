// The dot product of the SSSE3 path, which the SSE4.1 and AVX slots run:
// the misaligned operand is realigned in registers with palignr from
// aligned loads of the blocks around it.
#include <emmintrin.h>
#include <tmmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "vector/arithmetic_tuning.h"
#include "vector/statistics/dot.h"

namespace zel32 {
namespace ssse3 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSSE3];

#include "vector/statistics/dot_simd.h"

namespace {

__m128i load_block(const unsigned char* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }

// Blocks of 12 into acc0 to acc2, x aligned, y kOffset bytes past a 16-byte
// boundary. y is read as the aligned blocks around it, carrying the last
// one over; the first starts below y + j, which the block of 4 before this
// has passed, and the last ends inside y + j + 16, so running only while
// 16 remain keeps every load inside the array.
template <int kOffset>
size_t realigned_blocks(DotAcc& acc, const float* x, const float* y, size_t j, size_t n) {
    if (n - j < 16) return j;
    const unsigned char* base = reinterpret_cast<const unsigned char*>(y + j) - kOffset;
    __m128i carry = load_block(base);
    for (; n - j >= 16; j += 12, base += 48) {
        const __m128i v1 = load_block(base + 16), v2 = load_block(base + 32), v3 = load_block(base + 48);
        acc.a0 = add_product(acc.a0, load_aligned(x + j), _mm_castsi128_ps(_mm_alignr_epi8(v1, carry, kOffset)));
        acc.a1 = add_product(acc.a1, load_aligned(x + j + 4), _mm_castsi128_ps(_mm_alignr_epi8(v2, v1, kOffset)));
        acc.a2 = add_product(acc.a2, load_aligned(x + j + 8), _mm_castsi128_ps(_mm_alignr_epi8(v3, v2, kOffset)));
        carry = v3;
    }
    return j;
}

}  // namespace

void dot_product_kernel(const float* a, const float* b, int count, float* result) {
    const size_t n = size_t(count);
    if (shared_plan(a, b, n, result)) return;
    DotAcc acc;
    if (((address_of(a) | address_of(b)) & 3) != 0) {
        finish_plan(acc, a, b, 0, n, result);
        return;
    }
    // x is the aligned operand, y the shifted one; b goes first unless only
    // a is aligned, and a head of 1 to 3 products aligns b otherwise.
    const float* x = b;
    const float* y = a;
    size_t j = 0;
    if (!aligned16(b)) {
        if (aligned16(a)) {
            x = a;
            y = b;
        } else {
            for (; !aligned16(b + j); ++j) add_single(acc, a + j, b + j);
        }
    }
    if (aligned16(y + j)) {
        aligned_plan(acc, x, y, j, n, result);
        return;
    }
    acc.a0 = add_product(acc.a0, load_aligned(x + j), _mm_loadu_ps(y + j));
    j += 4;
    switch (address_of(y + j) & 15) {
        case 4: j = realigned_blocks<4>(acc, x, y, j, n); break;
        case 8: j = realigned_blocks<8>(acc, x, y, j, n); break;
        default: j = realigned_blocks<12>(acc, x, y, j, n); break;
    }
    finish_plan(acc, x, y, j, n, result);
}

#include "vector/statistics/dot_entries.h"

}  // namespace ssse3
}  // namespace zel32
