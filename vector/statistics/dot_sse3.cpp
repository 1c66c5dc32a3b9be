// The dot products of the SSE3 path: the misaligned operand is read with
// lddqu, which tolerates cache-line splits; also the real-by-complex dot
// product of this path.
#include <emmintrin.h>
#include <pmmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "vector/arithmetic_tuning.h"
#include "vector/statistics/dot.h"

namespace zel32 {
namespace sse3 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE3];

#include "vector/statistics/dot_simd.h"
#include "vector/statistics/dot_head_simd.h"

namespace {

__m128 load_lddqu(const float* p) { return _mm_castsi128_ps(_mm_lddqu_si128(reinterpret_cast<const __m128i*>(p))); }

// Steps of 12 complex elements from b + 2k: their six pairs alternate
// between acc0 and acc1.
template <class LoadReals, class LoadB>
size_t real_complex_twelves(DotAcc& acc, const float* a, const float* b, size_t k, size_t n, LoadReals reals,
                            LoadB load_b) {
    for (; n - k >= 12; k += 12) {
        for (int q = 0; q < 3; ++q) {
            const __m128 r = reals(a + k + 4 * q);
            acc.a0 = add_product(acc.a0, duplicated(r), load_b(b + 2 * k + 8 * q));
            acc.a1 = add_product(acc.a1, _mm_unpackhi_ps(r, r), load_b(b + 2 * k + 8 * q + 4));
        }
    }
    return k;
}

// Steps of 6 complex elements: pairs to acc0, acc1, acc0; a read in
// 8-byte pieces.
template <class LoadB>
size_t real_complex_sixes(DotAcc& acc, const float* a, const float* b, size_t k, size_t n, LoadB load_b) {
    for (; n - k >= 6; k += 6) {
        acc.a0 = add_product(acc.a0, real_pair(a + k), load_b(b + 2 * k));
        acc.a1 = add_product(acc.a1, real_pair(a + k + 2), load_b(b + 2 * k + 4));
        acc.a0 = add_product(acc.a0, real_pair(a + k + 4), load_b(b + 2 * k + 8));
    }
    return k;
}

}  // namespace

void dot_product_kernel(const float* a, const float* b, int count, float* result) {
    const size_t n = size_t(count);
    DotAcc acc;
    HeadedOperands h;
    if (plans_through_head(a, b, n, result, acc, h)) return;
    finish_plan(acc, h.x, h.y, dot_blocks<4>(acc, h.x, h.y, h.j, n, load_aligned, load_lddqu), n, result);
}

#include "vector/statistics/dot_entries.h"

// Two accumulators. An aligned b runs steps of 12 (a aligned or in 8-byte
// pieces); a b 8 bytes past a boundary first takes one element and then
// goes by a's alignment; any other b runs steps of 6 with lddqu.
void dot_real_complex_kernel(const float* a, const ComplexFloat* b, int count, ComplexFloat* result) {
    const float* bf = reinterpret_cast<const float*>(b);
    const size_t n = size_t(count);
    DotAcc acc;
    size_t k = 0;
    const auto twelves = [&](size_t from) {
        return aligned16(a + from) ? real_complex_twelves(acc, a, bf, from, n, load_aligned, load_aligned)
                                   : real_complex_twelves(acc, a, bf, from, n, load_halves, load_aligned);
    };
    if (aligned16(bf)) {
        k = twelves(0);
    } else if ((address_of(bf) & 15) == 8) {
        add_real_complex_single(acc, a, bf);
        k = (address_of(a + 1) & 3) == 0 ? twelves(1) : real_complex_sixes(acc, a, bf, 1, n, load_aligned);
    } else {
        k = real_complex_sixes(acc, a, bf, 0, n, load_lddqu);
    }
    for (; k < n; ++k) add_real_complex_single(acc, a + k, bf + 2 * k);
    store_complex(result, fold_halves(_mm_add_ps(acc.a0, acc.a1)));
}

}  // namespace sse3
}  // namespace zel32
