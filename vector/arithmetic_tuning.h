// Per-path constants of the arithmetic and statistics operations, one row a
// processor path. A body takes its path's row as kTuning from
// vector/arithmetic_target.h; tests read the same rows for their boundary
// counts. The table has internal linkage (constexpr, not inline):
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
    size_t SCALE_SPARING_BYTES;
    // add_floats: aligned 8-float blocks above which the sum is stored with
    // non-temporal stores, keeping three arrays that outgrow the cache from
    // evicting everything else (5,461 blocks are 43,688 floats, about
    // 171 KiB an array).
    size_t ADD_FLOATS_STREAM_BLOCKS;
    // add_constant_inplace: floats in the block loop above which each block
    // prefetches the next one as non-temporal data (0x20000 floats: 512 KiB).
    size_t ADD_CONSTANT_PREFETCH_FLOATS;
    // add_scaled_inplace: floats per block of the entry's own loop, for
    // arrays that are not both multiples of 4 bytes (the kernel takes those).
    size_t ADD_SCALED_ENTRY_BLOCK;
    // multiply_complex_inplace: complex elements per block, 2 (one vector)
    // or 4 (two).
    size_t COMPLEX_MULTIPLY_BLOCK;
    // The three-operand complex product stores with non-temporal stores and
    // prefetches both sources when the destination after its head and both
    // sources are 16-byte aligned.
    bool COMPLEX_MULTIPLY_STREAMS;
    // find_max, find_min: the float loop prefetches the line 128 bytes ahead
    // once per 64-byte block.
    bool MINMAX_PREFETCH;
    // compute_mean and the sums behind it prefetch ahead of their aligned
    // block loops. Hints only: the order of the additions is the same.
    bool MEAN_PREFETCH;
    // Floats per single-precision block of the fast mean: short enough that
    // the lane sums of ordinary data keep most of their bits, long enough
    // that folding each block into the x87 total costs nothing.
    size_t MEAN_FAST_BLOCK;
    // 16-bit values per chunk of the exact integer sums: any partial sum of
    // 65,536 values stays inside the int32 range of a lane.
    size_t MEAN_INT16_CHUNK;
    // dot_product: counts up to this take the short plan (even and odd
    // positions in two lanes).
    size_t DOT_SHORT_MAX;
};

namespace {

constexpr ArithmeticTuning arithmetic_sse2_row() {
    ArithmeticTuning t{};
    t.SCALE_SPARING_BYTES = 0x80000;
    t.ADD_FLOATS_STREAM_BLOCKS = 0x1555;
    t.ADD_CONSTANT_PREFETCH_FLOATS = 0x20000;
    t.ADD_SCALED_ENTRY_BLOCK = 4;
    t.COMPLEX_MULTIPLY_BLOCK = 2;
    t.COMPLEX_MULTIPLY_STREAMS = false;
    t.MINMAX_PREFETCH = false;
    t.MEAN_PREFETCH = false;
    t.MEAN_FAST_BLOCK = 0x8000;
    t.MEAN_INT16_CHUNK = 0x10000;
    t.DOT_SHORT_MAX = 15;
    return t;
}

constexpr ArithmeticTuning arithmetic_sse3_row() {
    ArithmeticTuning t = arithmetic_sse2_row();
    t.SCALE_SPARING_BYTES = 0x100000;
    t.ADD_FLOATS_STREAM_BLOCKS = 0x2aaa;
    t.ADD_CONSTANT_PREFETCH_FLOATS = 0x40000;
    t.ADD_SCALED_ENTRY_BLOCK = 8;
    t.COMPLEX_MULTIPLY_BLOCK = 4;
    t.COMPLEX_MULTIPLY_STREAMS = true;
    t.MINMAX_PREFETCH = true;
    t.MEAN_PREFETCH = true;
    return t;
}

// Also the SSE4.1 and AVX slots' row: they run the SSSE3 code or, where
// the SSSE3 path runs the SSE3 code, that.
constexpr ArithmeticTuning arithmetic_ssse3_row() {
    ArithmeticTuning t = arithmetic_sse3_row();
    t.COMPLEX_MULTIPLY_STREAMS = false;
    return t;
}

}  // namespace

constexpr ArithmeticTuning kArithmeticTuning[kPathCount] = {
    /* generic */ ArithmeticTuning{},
    /* sse2 */ arithmetic_sse2_row(),
    /* sse3 */ arithmetic_sse3_row(),
    /* ssse3 */ arithmetic_ssse3_row(),
    /* sse41 */ arithmetic_ssse3_row(),
    /* avx */ arithmetic_ssse3_row(),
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
static_assert(rows_agree(&ArithmeticTuning::SCALE_SPARING_BYTES, PATH_SSSE3, {PATH_SSE41, PATH_AVX}), "scale.h");
static_assert(rows_agree(&ArithmeticTuning::ADD_FLOATS_STREAM_BLOCKS, PATH_SSE3, {PATH_SSSE3, PATH_SSE41, PATH_AVX}),
              "add.h");
static_assert(rows_agree(&ArithmeticTuning::ADD_CONSTANT_PREFETCH_FLOATS, PATH_SSE3, {PATH_SSSE3, PATH_SSE41, PATH_AVX}),
              "add.h");
static_assert(rows_agree(&ArithmeticTuning::ADD_SCALED_ENTRY_BLOCK, PATH_SSSE3, {PATH_SSE41, PATH_AVX}), "add_scaled.h");
static_assert(rows_agree(&ArithmeticTuning::COMPLEX_MULTIPLY_BLOCK, PATH_SSSE3, {PATH_SSE41, PATH_AVX}),
              "complex_multiply.h");
static_assert(rows_agree(&ArithmeticTuning::COMPLEX_MULTIPLY_STREAMS, PATH_SSSE3, {PATH_SSE41, PATH_AVX}),
              "complex_multiply.h");
static_assert(rows_agree(&ArithmeticTuning::MINMAX_PREFETCH, PATH_SSE3, {PATH_SSSE3, PATH_SSE41, PATH_AVX}), "minmax.h");
static_assert(rows_agree(&ArithmeticTuning::MEAN_PREFETCH, PATH_SSE3, {PATH_SSSE3, PATH_SSE41, PATH_AVX}), "mean.h");
static_assert(rows_agree(&ArithmeticTuning::MEAN_FAST_BLOCK, PATH_SSE2, {PATH_SSE3, PATH_SSSE3, PATH_SSE41, PATH_AVX}),
              "mean.h: one summation order on every SIMD path");
static_assert(rows_agree(&ArithmeticTuning::MEAN_INT16_CHUNK, PATH_SSE2, {PATH_SSE3, PATH_SSSE3, PATH_SSE41, PATH_AVX}),
              "mean.h");
static_assert(rows_agree(&ArithmeticTuning::DOT_SHORT_MAX, PATH_SSE2, {PATH_SSE3, PATH_SSSE3, PATH_SSE41, PATH_AVX}),
              "dot.h: every SIMD path shares the short plan");

}  // namespace

}  // namespace zel32
