// The permutation of one 64 x 64 tile of the large orders on a SIMD path
// (common/target.h names it), over the tile's BitrevPairList: the walk of
// fft/bitrev/bitrev_pair_walk.h.
//
// Aligned arrays move each pair as four 16-byte vectors whose 8-byte halves
// regroup in registers; others move single elements as two 32-bit words,
// which carry every bit pattern unchanged at any alignment.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/target.h"
#include "fft/bitrev/bitrev.h"
#include "fft/bitrev/bitrev_pair_walk.h"
#include "fft/radix/blocked_butterflies_simd.h"

ZEL32_TARGET_BEGIN

namespace {

// The eight elements of a pair (2k, 2k + 1, H + 2k, H + 2k + 1 and the same
// at 2r) as the 16-byte vectors at 2k, H + 2k, 2r and H + 2r.
struct VectorExchangePairs {
    void operator()(unsigned char* bytes, size_t half, size_t k2, size_t r2) const {
        float* data = reinterpret_cast<float*>(bytes);
        float* low_k = data + 2 * k2;
        float* high_k = data + 2 * (half + k2);
        float* low_r = data + 2 * r2;
        float* high_r = data + 2 * (half + r2);
        const __m128 a = _mm_load_ps(low_k), b = _mm_load_ps(high_k), c = _mm_load_ps(low_r), d = _mm_load_ps(high_r);
        _mm_store_ps(low_k, _mm_movelh_ps(c, d));
        _mm_store_ps(high_k, _mm_movehl_ps(d, c));
        _mm_store_ps(low_r, _mm_movelh_ps(a, b));
        _mm_store_ps(high_r, _mm_movehl_ps(b, a));
    }
};

using TileElementMove = WordMove<2>;

}  // namespace

void bitrev_tile_inplace(ComplexFloat* data, int n, const int32_t* table) {
    unsigned char* const bytes = reinterpret_cast<unsigned char*>(data);
    if (is_aligned<16>(data))
        pair_list_inplace<TileElementMove>(bytes, static_cast<size_t>(n), table, VectorExchangePairs{});
    else
        pair_list_inplace<TileElementMove>(bytes, static_cast<size_t>(n), table, ExchangePairs<TileElementMove>{});
}

ZEL32_TARGET_END
