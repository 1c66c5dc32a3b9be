// The dot-product kernels of each SIMD path, on the pieces of
// vector/statistics/dot_simd.h: the SSE2 path's (also its real-by-complex
// and complex kernels, which every SIMD path runs), the SSE3 path's (lddqu
// for the misaligned operand, and its real-by-complex kernel) and the SSSE3
// path's (the misaligned operand realigned in registers).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/target.h"
#include "vector/arithmetic_target.h"
#include "vector/statistics/dot.h"
#include "vector/statistics/dot_simd.h"
#if ZEL32_TARGET_ID != ZEL32_TARGET_ID_ssse3
#include "vector/statistics/dot_head_simd.h"
#endif

ZEL32_TARGET_BEGIN

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_sse2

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
    if (is_aligned<16>(bf + 2 * k)) {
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
    const bool x16 = is_aligned<16>(x + 2 * k), y16 = is_aligned<16>(y + 2 * k);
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

#endif

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_sse3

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

// Two accumulators. An aligned b runs steps of 12 (a aligned or in 8-byte
// pieces); a b 8 bytes past a boundary first takes one element and then
// goes by a's alignment; any other b runs steps of 6 with lddqu.
void dot_real_complex_kernel(const float* a, const ComplexFloat* b, int count, ComplexFloat* result) {
    const float* bf = reinterpret_cast<const float*>(b);
    const size_t n = size_t(count);
    DotAcc acc;
    size_t k = 0;
    const auto twelves = [&](size_t from) {
        return is_aligned<16>(a + from) ? real_complex_twelves(acc, a, bf, from, n, load_aligned, load_aligned)
                                   : real_complex_twelves(acc, a, bf, from, n, load_halves, load_aligned);
    };
    if (is_aligned<16>(bf)) {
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

#endif

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_ssse3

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
    if (!is_aligned<16>(b)) {
        if (is_aligned<16>(a)) {
            x = a;
            y = b;
        } else {
            for (; !is_aligned<16>(b + j); ++j) add_single(acc, a + j, b + j);
        }
    }
    if (is_aligned<16>(y + j)) {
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

#endif

ZEL32_TARGET_END
