// Lane helpers of the FIR vector kernels of one SIMD path (common/target.h
// names it).
#pragma once

#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// (l0 + l2) + (l1 + l3) of each of four accumulators, as lanes 0..3.
inline __m128 combine_lanes(__m128 a0, __m128 a1, __m128 a2, __m128 a3) {
    const __m128 u01 = _mm_add_ps(_mm_unpacklo_ps(a0, a1), _mm_unpackhi_ps(a0, a1));
    const __m128 u23 = _mm_add_ps(_mm_unpacklo_ps(a2, a3), _mm_unpackhi_ps(a2, a3));
    return _mm_add_ps(_mm_movelh_ps(u01, u23), _mm_movehl_ps(u23, u01));
}

// Two floats into lanes 0 and 1, zeros above (movq): no byte past p[1] is
// read.
inline __m128 load_two(const float* p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// Three floats into lanes 0 to 2, a zero in lane 3.
inline __m128 load_three(const float* p) { return _mm_movelh_ps(load_two(p), _mm_load_ss(p + 2)); }

// Four outputs whose windows start at the aligned s, s+1, s+2, s+3, from four
// copies of `length` floats (copy c moved on by c): blocks 0 to G-1 of every
// copy against the aligned source blocks s + 4q, each copy's products added
// block after block into its own accumulator.
struct CopySums {
    __m128 a0, a1, a2, a3;
};

template <int G>
inline CopySums copy_block_sums(const float* copies, int length, const float* s) {
    const float* c1 = copies + length;
    const float* c2 = c1 + length;
    const float* c3 = c2 + length;
    __m128 v = _mm_load_ps(s);
    CopySums r = {_mm_mul_ps(_mm_load_ps(copies), v), _mm_mul_ps(_mm_load_ps(c1), v), _mm_mul_ps(_mm_load_ps(c2), v),
                  _mm_mul_ps(_mm_load_ps(c3), v)};
#pragma GCC unroll 17
    for (int q = 1; q < G; ++q) {
        v = _mm_load_ps(s + 4 * q);
        r.a0 = _mm_add_ps(r.a0, _mm_mul_ps(_mm_load_ps(copies + 4 * q), v));
        r.a1 = _mm_add_ps(r.a1, _mm_mul_ps(_mm_load_ps(c1 + 4 * q), v));
        r.a2 = _mm_add_ps(r.a2, _mm_mul_ps(_mm_load_ps(c2 + 4 * q), v));
        r.a3 = _mm_add_ps(r.a3, _mm_mul_ps(_mm_load_ps(c3 + 4 * q), v));
    }
    return r;
}

// The same for two groups at once, s and s + 4: eight independent running
// sums instead of four, so the additions of one output, which must follow
// each other, overlap with those of the other group.
template <int G>
inline void copy_block_sums2(const float* copies, int length, const float* s, CopySums& x, CopySums& y) {
    const float* c1 = copies + length;
    const float* c2 = c1 + length;
    const float* c3 = c2 + length;
    __m128 v = _mm_load_ps(s), w = _mm_load_ps(s + 4);
    x = {_mm_mul_ps(_mm_load_ps(copies), v), _mm_mul_ps(_mm_load_ps(c1), v), _mm_mul_ps(_mm_load_ps(c2), v),
         _mm_mul_ps(_mm_load_ps(c3), v)};
    y = {_mm_mul_ps(_mm_load_ps(copies), w), _mm_mul_ps(_mm_load_ps(c1), w), _mm_mul_ps(_mm_load_ps(c2), w),
         _mm_mul_ps(_mm_load_ps(c3), w)};
#pragma GCC unroll 17
    for (int q = 1; q < G; ++q) {
        v = _mm_load_ps(s + 4 * q);
        w = _mm_load_ps(s + 4 * q + 4);
        const __m128 t0 = _mm_load_ps(copies + 4 * q), t1 = _mm_load_ps(c1 + 4 * q);
        x.a0 = _mm_add_ps(x.a0, _mm_mul_ps(t0, v));
        y.a0 = _mm_add_ps(y.a0, _mm_mul_ps(t0, w));
        x.a1 = _mm_add_ps(x.a1, _mm_mul_ps(t1, v));
        y.a1 = _mm_add_ps(y.a1, _mm_mul_ps(t1, w));
        const __m128 t2 = _mm_load_ps(c2 + 4 * q), t3 = _mm_load_ps(c3 + 4 * q);
        x.a2 = _mm_add_ps(x.a2, _mm_mul_ps(t2, v));
        y.a2 = _mm_add_ps(y.a2, _mm_mul_ps(t2, w));
        x.a3 = _mm_add_ps(x.a3, _mm_mul_ps(t3, v));
        y.a3 = _mm_add_ps(y.a3, _mm_mul_ps(t3, w));
    }
}

}  // namespace

ZEL32_TARGET_END
