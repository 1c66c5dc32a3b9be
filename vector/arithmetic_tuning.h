// Per-path constants of the arithmetic and statistics operations, one row a
// processor path. A path's file takes its row as
//   static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_...];
// before it includes a shared body; tests read the same rows for their
// boundary counts. The reference is static because a namespace-scope
// reference otherwise has external linkage, and every operation's file of a
// path defines one. The table has internal linkage (constexpr, not inline):
// each object keeps its own copy, so no symbol is shared across the paths'
// objects.
//
// A path that runs another path's code (its operation header forwards it)
// repeats that path's values, so the row of every path says what that path
// does; the checks below the table hold the rows to it. The generic path
// uses none of these and has zeros.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "frame/paths.h"

namespace zel32 {

struct ArithmeticTuning {
    // Bytes covered by the scaling block loop above which it spares the
    // cache (prefetching, then streaming stores). SSE2-class processors have
    // smaller caches, so they start at half the size of the later paths.
    size_t scale_sparing_bytes;
    // add_floats: aligned 8-float blocks above which the sum is stored with
    // non-temporal stores, keeping three arrays that outgrow the cache from
    // evicting everything else (5,461 blocks are 43,688 floats, about
    // 171 KiB an array).
    size_t add_floats_stream_blocks;
    // add_constant_inplace: floats in the block loop above which each block
    // prefetches the next one as non-temporal data (0x20000 floats: 512 KiB).
    size_t add_constant_prefetch_floats;
    // add_scaled_inplace: floats per block of the entry's own loop, for
    // arrays that are not both multiples of 4 bytes (the kernel takes those).
    size_t add_scaled_entry_block;
    // multiply_complex_inplace: complex elements per block, 2 (one vector)
    // or 4 (two).
    size_t complex_multiply_block;
    // The three-operand complex product stores with non-temporal stores and
    // prefetches both sources when the destination after its head and both
    // sources are 16-byte aligned.
    bool complex_multiply_streams;
    // find_max, find_min: the float loop prefetches the line 128 bytes ahead
    // once per 64-byte block.
    bool minmax_prefetch;
    // compute_mean and the sums behind it prefetch ahead of their aligned
    // block loops. Hints only: the order of the additions is the same.
    bool mean_prefetch;
    // Floats per single-precision block of the fast mean: short enough that
    // the lane sums of ordinary data keep most of their bits, long enough
    // that folding each block into the x87 total costs nothing.
    size_t mean_fast_block;
    // 16-bit values per chunk of the exact integer sums: any partial sum of
    // 65,536 values stays inside the int32 range of a lane.
    size_t mean_int16_chunk;
    // dot_product: counts up to this take the short plan (even and odd
    // positions in two lanes).
    size_t dot_short_max;
};

constexpr ArithmeticTuning kArithmeticTuning[kPathCount] = {
    // scale  add_floats  add_constant  add_scaled  complex_multiply  minmax  mean: prefetch, fast block, int16 chunk  dot
    /* generic */ {0, 0, 0, 0, 0, false, false, false, 0, 0, 0},
    /* sse2 */ {0x80000, 0x1555, 0x20000, 4, 2, false, false, false, 0x8000, 0x10000, 15},
    /* sse3 */ {0x100000, 0x2aaa, 0x40000, 8, 4, true, true, true, 0x8000, 0x10000, 15},
    /* ssse3 */ {0x100000, 0x2aaa, 0x40000, 8, 4, false, true, true, 0x8000, 0x10000, 15},
    /* sse41 */ {0x100000, 0x2aaa, 0x40000, 8, 4, false, true, true, 0x8000, 0x10000, 15},
    /* avx */ {0x100000, 0x2aaa, 0x40000, 8, 4, false, true, true, 0x8000, 0x10000, 15},
};

namespace {

// True when every path of `to` has path `from`'s value of `field`.
template <typename T>
constexpr bool rows_agree(T ArithmeticTuning::*field, int from, std::initializer_list<int> to) {
    for (int path : to) {
        if (kArithmeticTuning[path].*field != kArithmeticTuning[from].*field) return false;
    }
    return true;
}

// The forwarding of the operation headers: which path's code each later
// path runs.
static_assert(rows_agree(&ArithmeticTuning::scale_sparing_bytes, PATH_SSSE3, {PATH_SSE41, PATH_AVX}), "scale.h");
static_assert(rows_agree(&ArithmeticTuning::add_floats_stream_blocks, PATH_SSE3, {PATH_SSSE3, PATH_SSE41, PATH_AVX}),
              "add.h");
static_assert(rows_agree(&ArithmeticTuning::add_constant_prefetch_floats, PATH_SSE3, {PATH_SSSE3, PATH_SSE41, PATH_AVX}),
              "add.h");
static_assert(rows_agree(&ArithmeticTuning::add_scaled_entry_block, PATH_SSSE3, {PATH_SSE41, PATH_AVX}), "add_scaled.h");
static_assert(rows_agree(&ArithmeticTuning::complex_multiply_block, PATH_SSSE3, {PATH_SSE41, PATH_AVX}),
              "complex_multiply.h");
static_assert(rows_agree(&ArithmeticTuning::complex_multiply_streams, PATH_SSSE3, {PATH_SSE41, PATH_AVX}),
              "complex_multiply.h");
static_assert(rows_agree(&ArithmeticTuning::minmax_prefetch, PATH_SSE3, {PATH_SSSE3, PATH_SSE41, PATH_AVX}), "minmax.h");
static_assert(rows_agree(&ArithmeticTuning::mean_prefetch, PATH_SSE3, {PATH_SSSE3, PATH_SSE41, PATH_AVX}), "mean.h");
static_assert(rows_agree(&ArithmeticTuning::mean_fast_block, PATH_SSE2, {PATH_SSE3, PATH_SSSE3, PATH_SSE41, PATH_AVX}),
              "mean.h: one summation order on every SIMD path");
static_assert(rows_agree(&ArithmeticTuning::mean_int16_chunk, PATH_SSE2, {PATH_SSE3, PATH_SSSE3, PATH_SSE41, PATH_AVX}),
              "mean.h");
static_assert(rows_agree(&ArithmeticTuning::dot_short_max, PATH_SSE2, {PATH_SSE3, PATH_SSSE3, PATH_SSE41, PATH_AVX}),
              "dot.h: every SIMD path shares the short plan");

}  // namespace

}  // namespace zel32
