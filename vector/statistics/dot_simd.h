// The pieces every SIMD dot product is built from. Each path combines them into its own plans; the plan, and so the
// order of the single-precision additions, is chosen once per call from the
// count and the two operands' alignment.
//
// Up to four accumulators of four lanes, all starting at +0; every step is
// one multiply and one add, each rounded under the caller's MXCSR.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/target.h"
#include "vector/arithmetic_target.h"
#include "vector/statistics/dot.h"

ZEL32_TARGET_BEGIN

namespace {

struct DotAcc {
    __m128 a0 = _mm_setzero_ps();
    __m128 a1 = _mm_setzero_ps();
    __m128 a2 = _mm_setzero_ps();
    __m128 a3 = _mm_setzero_ps();
};

// Partial loads at any address: one float into lane 0, two into lanes 0-1;
// the other lanes are +0, so their products add nothing.
__m128 load_one(const float* p) { return _mm_castsi128_ps(_mm_loadu_si32(p)); }
__m128 load_two(const float* p) { return _mm_castsi128_ps(_mm_loadu_si64(p)); }

__m128 load_aligned(const float* p) { return _mm_load_ps(p); }

__m128 add_product(__m128 acc, __m128 x, __m128 y) { return _mm_add_ps(acc, _mm_mul_ps(x, y)); }

// One product into lane 0 of acc0.
void add_single(DotAcc& acc, const float* x, const float* y) {
    acc.a0 = _mm_add_ss(acc.a0, _mm_mul_ss(load_one(x), load_one(y)));
}

// Blocks of 4 * kAccs products while that many remain: product j+4k+l into
// lane l of accumulator k. Returns the index behind the last block.
template <int kAccs, class LoadX, class LoadY>
size_t dot_blocks(DotAcc& acc, const float* x, const float* y, size_t j, size_t n, LoadX load_x, LoadY load_y) {
    constexpr size_t kStep = 4 * kAccs;
    for (; n - j >= kStep; j += kStep) {
        acc.a0 = add_product(acc.a0, load_x(x + j), load_y(y + j));
        acc.a1 = add_product(acc.a1, load_x(x + j + 4), load_y(y + j + 4));
        if (kAccs > 2) acc.a2 = add_product(acc.a2, load_x(x + j + 8), load_y(y + j + 8));
        if (kAccs > 3) acc.a3 = add_product(acc.a3, load_x(x + j + 12), load_y(y + j + 12));
    }
    return j;
}

// The pair tail: products alternate between lanes 0 and 1 of acc0, a last
// single one to lane 0.
void pair_tail(DotAcc& acc, const float* x, const float* y, size_t j, size_t n) {
    for (; n - j >= 2; j += 2) acc.a0 = add_product(acc.a0, load_two(x + j), load_two(y + j));
    if (j < n) add_single(acc, x + j, y + j);
}

// Lanes 0 and 1 of the result: lanes 0 + 2 and 1 + 3 of v.
__m128 fold_halves(__m128 v) { return _mm_add_ps(v, _mm_movehl_ps(v, v)); }

// Lane by lane over the accumulators, (0 + 1) + (2 + 3), then lanes
// (0 + 2) + (1 + 3).
__m128 reduce_dot(const DotAcc& acc) {
    const __m128 h = fold_halves(_mm_add_ps(_mm_add_ps(acc.a0, acc.a1), _mm_add_ps(acc.a2, acc.a3)));
    return _mm_add_ss(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(1, 1, 1, 1)));
}

// Every plan ends with the pair tail from j and the reduction.
void finish_plan(DotAcc& acc, const float* x, const float* y, size_t j, size_t n, float* result) {
    pair_tail(acc, x, y, j, n);
    _mm_store_ss(result, reduce_dot(acc));
}

// Blocks of 16 with both operands aligned from j.
void aligned_plan(DotAcc& acc, const float* x, const float* y, size_t j, size_t n, float* result) {
    finish_plan(acc, x, y, dot_blocks<4>(acc, x, y, j, n, load_aligned, load_aligned), n, result);
}

// Up to kTuning.DOT_SHORT_MAX products: even and odd positions in lanes 0
// and 1 of a pair loop, an odd last one to the odd side, then odd + even.
__m128 short_plan(const float* a, const float* b, size_t n) {
    __m128 s = _mm_setzero_ps();
    size_t j = 0;
    for (; n - j >= 2; j += 2) s = add_product(s, load_two(a + j), load_two(b + j));
    __m128 odd = _mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1));
    if (j < n) odd = _mm_add_ss(odd, _mm_mul_ss(load_one(a + j), load_one(b + j)));
    return _mm_add_ss(odd, s);
}

// The plans every path shares: the short plan up to
// kTuning.DOT_SHORT_MAX elements, and for both operands 16-aligned the
// aligned plan. False when the path's own plans must decide.
bool shared_plan(const float* a, const float* b, size_t n, float* result) {
    if (n <= kTuning.DOT_SHORT_MAX) {
        _mm_store_ss(result, short_plan(a, b, n));
        return true;
    }
    if (is_aligned<16>(a) && is_aligned<16>(b)) {
        DotAcc acc;
        aligned_plan(acc, a, b, 0, n, result);
        return true;
    }
    return false;
}

}  // namespace

ZEL32_TARGET_END
