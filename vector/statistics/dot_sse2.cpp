// The dot products of the SSE2 path: the misaligned operand is assembled
// from 4- or 8-byte loads; also this path's real-by-complex and
// complex-by-complex dot products.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "vector/arithmetic_tuning.h"
#include "vector/statistics/dot.h"

namespace zel32 {
namespace sse2 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE2];

#include "vector/statistics/dot_simd.h"
#include "vector/statistics/dot_head_simd.h"

namespace {

__m128 load_singles(const float* p) {
    return _mm_unpacklo_ps(_mm_unpacklo_ps(load_one(p), load_one(p + 2)),
                           _mm_unpacklo_ps(load_one(p + 1), load_one(p + 3)));
}

}  // namespace

// After the head: y 4 or 12 bytes past a boundary runs blocks of 8 from
// single loads, any other misplacement blocks of 12 from 8-byte loads.
void dot_product_kernel(const float* a, const float* b, int count, float* result) {
    const size_t n = size_t(count);
    DotAcc acc;
    HeadedOperands h;
    if (plans_through_head(a, b, n, result, acc, h)) return;
    const uintptr_t offset = address_of(h.y + h.j) & 15;
    const size_t j = offset == 4 || offset == 12 ? dot_blocks<2>(acc, h.x, h.y, h.j, n, load_aligned, load_singles)
                                                 : dot_blocks<3>(acc, h.x, h.y, h.j, n, load_aligned, load_halves);
    finish_plan(acc, h.x, h.y, j, n, result);
}

#include "vector/statistics/dot_entries.h"

// Four accumulators of two elements each over an aligned b (after one
// element when b is 8 bytes past a boundary), two accumulators over a b
// that is not 8-aligned; a always in 8-byte pieces.
void dot_real_complex_kernel(const float* a, const ComplexFloat* b, int count, ComplexFloat* result) {
    const float* bf = reinterpret_cast<const float*>(b);
    const size_t n = size_t(count);
    DotAcc acc;
    size_t k = 0;
    if ((address_of(bf) & 15) == 8) {
        add_real_complex_single(acc, a, bf);
        k = 1;
    }
    if (aligned16(bf + 2 * k)) {
        for (; n - k >= 8; k += 8) {
            acc.a0 = add_product(acc.a0, real_pair(a + k), load_aligned(bf + 2 * k));
            acc.a1 = add_product(acc.a1, real_pair(a + k + 2), load_aligned(bf + 2 * k + 4));
            acc.a2 = add_product(acc.a2, real_pair(a + k + 4), load_aligned(bf + 2 * k + 8));
            acc.a3 = add_product(acc.a3, real_pair(a + k + 6), load_aligned(bf + 2 * k + 12));
        }
    } else {
        for (; n - k >= 4; k += 4) {
            acc.a0 = add_product(acc.a0, real_pair(a + k), load_halves(bf + 2 * k));
            acc.a1 = add_product(acc.a1, real_pair(a + k + 2), load_halves(bf + 2 * k + 4));
        }
    }
    for (; k < n; ++k) add_real_complex_single(acc, a + k, bf + 2 * k);
    store_complex(result, fold_halves(_mm_add_ps(_mm_add_ps(acc.a0, acc.a1), _mm_add_ps(acc.a2, acc.a3))));
}

namespace {

// Products (re x * re y, im x * im y) into p, cross products
// (re x * im y, im x * re y) into c, two complex elements per step.
template <bool kXAligned, bool kYAligned>
size_t complex_steps(__m128& p, __m128& c, const float* x, const float* y, size_t k, size_t n) {
    for (; n - k >= 2; k += 2) {
        const __m128 vx = kXAligned ? load_aligned(x + 2 * k) : load_halves(x + 2 * k);
        const __m128 vy = kYAligned ? load_aligned(y + 2 * k) : load_halves(y + 2 * k);
        p = add_product(p, vx, vy);
        c = add_product(c, vx, _mm_shuffle_ps(vy, vy, _MM_SHUFFLE(2, 3, 0, 1)));
    }
    return k;
}

void add_complex_single(__m128& p, __m128& c, const float* x, const float* y) {
    const __m128 vx = load_two(x), vy = load_two(y);
    p = add_product(p, vx, vy);
    c = add_product(c, vx, _mm_shuffle_ps(vy, vy, _MM_SHUFFLE(2, 3, 0, 1)));
}

}  // namespace

// No conjugate. The real part is the difference of the two product sums,
// taken once at the end.
void dot_complex_kernel(const ComplexFloat* a, const ComplexFloat* b, int count, ComplexFloat* result) {
    const float* x = reinterpret_cast<const float*>(a);
    const float* y = reinterpret_cast<const float*>(b);
    if ((address_of(y) & 7) != 0 && (address_of(x) & 7) == 0) {
        const float* t = x;
        x = y;
        y = t;
    }
    const size_t n = size_t(count);
    __m128 p = _mm_setzero_ps(), c = _mm_setzero_ps();
    size_t k = 0;
    if ((address_of(y) & 15) == 8) {
        add_complex_single(p, c, x, y);
        k = 1;
    }
    const bool x16 = aligned16(x + 2 * k), y16 = aligned16(y + 2 * k);
    if (x16 && y16) {
        k = complex_steps<true, true>(p, c, x, y, k, n);
    } else if (y16) {
        k = complex_steps<false, true>(p, c, x, y, k, n);
    } else if (x16) {
        k = complex_steps<true, false>(p, c, x, y, k, n);
    } else {
        k = complex_steps<false, false>(p, c, x, y, k, n);
    }
    if (k < n) add_complex_single(p, c, x + 2 * k, y + 2 * k);
    const __m128 pf = fold_halves(p), cf = fold_halves(c);
    const __m128 re = _mm_sub_ss(pf, _mm_shuffle_ps(pf, pf, _MM_SHUFFLE(1, 1, 1, 1)));
    const __m128 im = _mm_add_ss(cf, _mm_shuffle_ps(cf, cf, _MM_SHUFFLE(1, 1, 1, 1)));
    store_complex(result, _mm_unpacklo_ps(re, im));
}

}  // namespace sse2
}  // namespace zel32
