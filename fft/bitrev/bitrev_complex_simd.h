// Bit-reversal permutations of complex data in 4 x 4 blocks on one SIMD path
// (common/target.h names it; its row's BITREV_SCATTER_MAX_POINTS picks the
// copy's walk). The block walks are bitrev_blocks_simd.h; every access
// moves two elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/target.h"
#include "fft/fft_target.h"
#include "fft/bitrev/bitrev.h"
#include "fft/bitrev/bitrev_blocks_simd.h"
#include "fft/radix/blocked_butterflies_simd.h"

// Reorders complex arrays into bit-reversed index order, in place or from one array to another.
// Eight points are moved by fixed code that ignores the table; larger sizes go to the block walks,
// with the row type chosen by pointer alignment. Sizes below 8 are not handled: the walks would
// find no block and move nothing.
ZEL32_TARGET_BEGIN

namespace {

inline void move_point(ComplexFloat* to, const ComplexFloat* from) { std::memcpy(to, from, sizeof *to); }

}  // namespace

void bitrev_complex_inplace(ComplexFloat* data, int n, const int32_t* table) {
    // The walk covers n / 16 blocks, which is none for 8 points. Only 1 (001) with 4 (100) and 3
    // (011) with 6 (110) trade places; 0, 2, 5 and 7 are their own reversals.
    if (n == 8) {
        ComplexFloat t;
        move_point(&t, data + 1);
        move_point(data + 1, data + 4);
        move_point(data + 4, &t);
        move_point(&t, data + 3);
        move_point(data + 3, data + 6);
        move_point(data + 6, &t);
        return;
    }
    // Testing the base is enough: blocks start at multiples of 32 bytes and rows lie 2n bytes
    // apart, at least 32.
    if (is_aligned<16>(data))
        bitrev_blocks_inplace<PairRows<true, RowStore::aligned>>(bytes_of(data), static_cast<size_t>(n), table);
    else
        bitrev_blocks_inplace<PairRows<false, RowStore::unaligned>>(bytes_of(data), static_cast<size_t>(n), table);
}

void bitrev_complex_copy(const ComplexFloat* src, ComplexFloat* dst, int n, const int32_t* table) {
    if (n == 8) {
        // (s0, s4, s2, s6, s1, s5, s3, s7)
        const float* s = reinterpret_cast<const float*>(src);
        float* d = reinterpret_cast<float*>(dst);
        const __m128 s01 = _mm_loadu_ps(s), s23 = _mm_loadu_ps(s + 4);
        const __m128 s45 = _mm_loadu_ps(s + 8), s67 = _mm_loadu_ps(s + 12);
        store_point(d, s01);
        store_point(d + 2, s45);
        store_point(d + 4, s23);
        store_point(d + 6, s67);
        // Offsets count floats, two per element: the upper half of s01 is s1, which lands at d +
        // 8, element 4.
        store_point(d + 8, _mm_movehl_ps(s01, s01));
        store_point(d + 10, _mm_movehl_ps(s45, s45));
        store_point(d + 12, _mm_movehl_ps(s23, s23));
        store_point(d + 14, _mm_movehl_ps(s67, s67));
        return;
    }
    const size_t scatter_max = static_cast<size_t>(kTuning.BITREV_SCATTER_MAX_POINTS);
    // One misaligned array puts both on the unaligned form.
    if (is_aligned<16>(src) && is_aligned<16>(dst))
        bitrev_blocks_copy<PairRows<true, RowStore::aligned>, GatherWalk::upward>(
            bytes_of(src), bytes_of(dst), static_cast<size_t>(n), table, scatter_max);
    else
        bitrev_blocks_copy<PairRows<false, RowStore::singles>, GatherWalk::upward>(
            bytes_of(src), bytes_of(dst), static_cast<size_t>(n), table, scatter_max);
}

ZEL32_TARGET_END
