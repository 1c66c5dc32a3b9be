// What the SSE2 and SSE3 dot products share beyond vector/statistics/dot_simd.h:
// the head that aligns one operand, the plans up to it, 8-byte half loads
// and the pieces of the real-by-complex products. The SSSE3 plan realigns in registers
// and needs none of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/target.h"
#include "vector/statistics/dot.h"
#include "vector/statistics/dot_simd.h"

ZEL32_TARGET_BEGIN

namespace {

// The operands after the aligning head: x is the operand that was brought
// to a 16-byte boundary, y the other, j the index reached.
struct HeadedOperands {
    const float* x = nullptr;
    const float* y = nullptr;
    size_t j = 0;
};

// x is a when b is not 4-aligned and a is, else b; products go one at a
// time to lane 0 of acc0 until x reaches a 16-byte boundary, which an x
// that is not 4-aligned never does: then the whole sum is sequential.
HeadedOperands aligning_head(DotAcc& acc, const float* a, const float* b, size_t n) {
    HeadedOperands h{b, a, 0};
    if ((address_of(b) & 3) != 0 && (address_of(a) & 3) == 0) {
        h.x = a;
        h.y = b;
    }
    for (; h.j < n && !is_aligned<16>(h.x + h.j); ++h.j) add_single(acc, h.x + h.j, h.y + h.j);
    return h;
}

// The plans the SSE2 and SSE3 paths share up to their own blocks: the short and the
// aligned plan, the aligning head, and the aligned plan when the other
// operand is then aligned too. True when the result is written.
bool plans_through_head(const float* a, const float* b, size_t n, float* result, DotAcc& acc, HeadedOperands& h) {
    if (shared_plan(a, b, n, result)) return true;
    h = aligning_head(acc, a, b, n);
    if (!is_aligned<16>(h.y + h.j)) return false;
    aligned_plan(acc, h.x, h.y, h.j, n, result);
    return true;
}

// A vector from two 8-byte loads, at any address.
__m128 load_halves(const float* p) {
    return _mm_loadh_pi(load_two(p), reinterpret_cast<const __m64*>(p + 2));
}

// Real by complex: real elements k and k+1 duplicated to (a0, a0, a1, a1),
// so one product covers two complex elements.
__m128 duplicated(__m128 v) { return _mm_unpacklo_ps(v, v); }
__m128 real_pair(const float* a) { return duplicated(load_two(a)); }

// One complex element into lanes 0 and 1 of acc0.
void add_real_complex_single(DotAcc& acc, const float* a, const float* b) {
    acc.a0 = add_product(acc.a0, duplicated(load_one(a)), load_two(b));
}

// Lanes 0 and 1 of v stored as one complex result.
void store_complex(ComplexFloat* result, __m128 v) { _mm_storel_pi(reinterpret_cast<__m64*>(result), v); }

}  // namespace

ZEL32_TARGET_END
