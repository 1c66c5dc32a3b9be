// The permutations of other element sizes on one SIMD path (common/target.h
// names it), over the walks of bitrev_blocks_simd.h and bitrev_pair_walk.h
// and the path's row. The 8-byte block permutations are the complex ones
// and the 8-byte tile permutation is the large transforms' tile
// permutation: the same moves serve any 8-byte element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/target.h"
#include "fft/fft_target.h"
#include "fft/bitrev/bitrev.h"
#include "fft/bitrev/bitrev_elements.h"
#include "fft/bitrev/bitrev_blocks_simd.h"
#include "fft/bitrev/bitrev_pair_walk.h"

ZEL32_TARGET_BEGIN

namespace {

// An 8-byte element in one 8-byte access.
struct EightByteMove {
    using Value = __m128i;
    static constexpr size_t kBytes = 8;
    static Value get(const unsigned char* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
    static void put(unsigned char* p, Value v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
};

// A 16-byte element in one register.
template <bool kAligned>
struct SixteenByteMove {
    using Value = __m128;
    static constexpr size_t kBytes = 16;
    static Value get(const unsigned char* p) { return load_row_part<kAligned>(p); }
    static void put(unsigned char* p, Value v) {
        store_row_part<kAligned ? RowStore::aligned : RowStore::unaligned>(p, v);
    }
};

using WordMove4 = WordMove<1>;
using WordMove8 = WordMove<2>;

inline __m128 load_eight_bytes(const unsigned char* p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}
inline void store_eight_bytes(unsigned char* p, __m128 v) { store_point(reinterpret_cast<float*>(p), v); }
inline void store_high_eight_bytes(unsigned char* p, __m128 v) { store_eight_bytes(p, _mm_movehl_ps(v, v)); }

// A pair of 4-byte elements on 8-byte aligned data: the groups (2k, 2k+1),
// (H+2k, H+2k+1), (2r, 2r+1), (H+2r, H+2r+1), one 8-byte access each,
// interleaved in registers: 2k and 2k+1 become the old 2r and H+2r,
// H+2k and H+2k+1 the old 2r+1 and H+2r+1, and the other way round.
struct WordGroupPairs {
    void operator()(unsigned char* data, size_t half, size_t k, size_t r) const {
        unsigned char* a = data + 4 * k;
        unsigned char* b = data + 4 * (half + k);
        unsigned char* c = data + 4 * r;
        unsigned char* d = data + 4 * (half + r);
        const __m128 ab = _mm_unpacklo_ps(load_eight_bytes(a), load_eight_bytes(b));
        const __m128 cd = _mm_unpacklo_ps(load_eight_bytes(c), load_eight_bytes(d));
        store_eight_bytes(a, cd);
        store_high_eight_bytes(b, cd);
        store_eight_bytes(c, ab);
        store_high_eight_bytes(d, ab);
    }
};


// N = 8 of 4-byte elements, (0, 4, 2, 6, 1, 5, 3, 7): four 8-byte loads,
// two interleaves, four 8-byte stores, every element read first.
inline void word_eight(const unsigned char* s, unsigned char* d) {
    const __m128 a = _mm_unpacklo_ps(load_eight_bytes(s), load_eight_bytes(s + 16));      // 0 4 1 5
    const __m128 b = _mm_unpacklo_ps(load_eight_bytes(s + 8), load_eight_bytes(s + 24));  // 2 6 3 7
    store_eight_bytes(d, a);
    store_eight_bytes(d + 8, b);
    store_high_eight_bytes(d + 16, a);
    store_high_eight_bytes(d + 24, b);
}

constexpr size_t kEightPoints[8] = {0, 4, 2, 6, 1, 5, 3, 7};

template <typename Rows, GatherWalk kWalk>
void index_copy(const void* src, void* dst, int n, const int32_t* table) {
    bitrev_blocks_copy<Rows, kWalk>(bytes_of(src), bytes_of(dst), static_cast<size_t>(n), table,
                                    static_cast<size_t>(bitrev_index_scatter_max(kTuning, Rows::kBytes)));
}

}  // namespace

void bitrev32_pairs_inplace(void* data, int n, const int32_t* table) {
    if (is_aligned<8>(data))
        pair_list_inplace<WordMove4>(bytes_of(data), static_cast<size_t>(n), table, WordGroupPairs{});
    else
        pair_list_inplace<WordMove4>(bytes_of(data), static_cast<size_t>(n), table, SwapPairs<WordMove4>{});
}

void bitrev64_pairs_inplace(void* data, int n, const int32_t* table) {
    if (is_aligned<8>(data))
        pair_list_inplace<EightByteMove>(bytes_of(data), static_cast<size_t>(n), table, SwapPairs<EightByteMove>{});
    else
        pair_list_inplace<WordMove8>(bytes_of(data), static_cast<size_t>(n), table, SwapPairs<WordMove8>{});
}

void bitrev32_pairs_copy(const void* src, void* dst, int n, const int32_t* table) {
    pair_list_copy<WordMove4>(bytes_of(src), bytes_of(dst), static_cast<size_t>(n), table);
}

void bitrev64_pairs_copy(const void* src, void* dst, int n, const int32_t* table) {
    pair_list_copy<WordMove8>(bytes_of(src), bytes_of(dst), static_cast<size_t>(n), table);
}

void bitrev32_index_inplace(void* data, int n, const int32_t* table) {
    if (n == 8) return word_eight(bytes_of(data), bytes_of(data));
    if (is_aligned<16>(data)) bitrev_blocks_inplace<WordRows<true>>(bytes_of(data), static_cast<size_t>(n), table);
    else bitrev_blocks_inplace<WordRows<false>>(bytes_of(data), static_cast<size_t>(n), table);
}

void bitrev32_index_copy(const void* src, void* dst, int n, const int32_t* table) {
    if (n == 8) return word_eight(bytes_of(src), bytes_of(dst));
    if (is_aligned<16>(src) && is_aligned<16>(dst)) index_copy<WordRows<true>, GatherWalk::upward>(src, dst, n, table);
    else index_copy<WordRows<false>, GatherWalk::upward>(src, dst, n, table);
}

void bitrev64_index_inplace(void* data, int n, const int32_t* table) {
    bitrev_complex_inplace(static_cast<ComplexFloat*>(data), n, table);
}

void bitrev128_index_inplace(void* data, int n, const int32_t* table) {
    if (n == 8) {
        swap_elements<SixteenByteMove<false>>(bytes_of(data), 1, 4);
        swap_elements<SixteenByteMove<false>>(bytes_of(data), 3, 6);
        return;
    }
    if (is_aligned<16>(data)) bitrev_blocks_inplace<WideRows<true>>(bytes_of(data), static_cast<size_t>(n), table);
    else bitrev_blocks_inplace<WideRows<false>>(bytes_of(data), static_cast<size_t>(n), table);
}

void bitrev64_index_copy(const void* src, void* dst, int n, const int32_t* table) {
    bitrev_complex_copy(static_cast<const ComplexFloat*>(src), static_cast<ComplexFloat*>(dst), n, table);
}

void bitrev128_index_copy(const void* src, void* dst, int n, const int32_t* table) {
    if (n == 8) {
        for (size_t i = 0; i < 8; ++i) copy_element<SixteenByteMove<false>>(bytes_of(src), kEightPoints[i], bytes_of(dst), i);
        return;
    }
    if (is_aligned<16>(src) && is_aligned<16>(dst)) index_copy<WideRows<true>, GatherWalk::downward>(src, dst, n, table);
    else index_copy<WideRows<false>, GatherWalk::downward>(src, dst, n, table);
}

void bitrev128_tile_inplace(void* data, int n, const int32_t* table) {
    if (is_aligned<16>(data))
        pair_list_inplace<SixteenByteMove<true>>(bytes_of(data), static_cast<size_t>(n), table,
                                                 ExchangePairs<SixteenByteMove<true>>{});
    else
        pair_list_inplace<SixteenByteMove<false>>(bytes_of(data), static_cast<size_t>(n), table,
                                                  ExchangePairs<SixteenByteMove<false>>{});
}

// The same permutation and the same moves as the pair-list routine.
void bitrev32_tile_inplace(void* data, int n, const int32_t* table) { bitrev32_pairs_inplace(data, n, table); }

void bitrev64_tile_inplace(void* data, int n, const int32_t* table) {
    bitrev_tile_inplace(static_cast<ComplexFloat*>(data), n, table);
}

ZEL32_TARGET_END
