// Per-path constants of the copy, fill and conversion operations, one row a
// processor path. A path's file takes its row before it includes a shared
// body,
//   static constexpr const CopyConvertTuning& kTuning = kCopyConvertTuning[PATH_SSE2];
// (static: a reference at namespace scope would otherwise have external
// linkage, and two files of one path would define the same symbol); tests
// read the same rows for their boundary counts. Where a slot runs another
// path's code, its row holds the values of the code it runs. The generic
// path reads none of them (its row is zero). The table has internal linkage
// (constexpr, not inline): each object keeps its own copy, so no symbol is
// shared across the paths' objects.
#pragma once

#include <cstddef>

#include "frame/paths.h"

namespace zel32 {

// How the byte copy picks its direction when both arrays are 16-byte
// aligned: always forward; top-down below 512 bytes and by the page
// offsets from there on; or by the page offsets at every length.
enum class CopyDirection { always_forward, top_down_below_512, by_page_offset };

// How the byte copy moves fewer than 64 bytes: the last word first, then
// words downward; or forward by 32-, 16-, 8- and 4-byte blocks.
enum class SmallCopy { end_first_words, forward_blocks };

struct CopyTuning {
    // Copies of at least this many bytes (after the destination head) ask
    // for the cache size, and stream when they reach half of it.
    size_t cache_query_bytes;
    // Distance between the source bytes read ahead of a streamed chunk.
    size_t touch_stride;
    // Bytes streamed after each read-ahead pass.
    size_t stream_chunk;
    CopyDirection direction;
    SmallCopy small_copy;
    // The forward aligned copy ends with 16-byte blocks and a small copy,
    // not with a 32/16/8/4/2/1-byte ladder.
    bool tail_by_16;
    // After a destination head, skip the source alignment test and go on to
    // the streaming test or the misaligned-source loop.
    bool head_to_misaligned;
};

struct FillTuning {
    // Above this many bytes a fill asks for the cache size: byte fills and
    // clears stream when they reach the whole cache, the element fills when
    // they exceed it.
    size_t bytes_stream_above;
    size_t elements_stream_above;
};

// The 8-byte split and join movers stream when the items left after their
// head, minus one block (8 items for extract, 4 for join), exceed these.
struct SplitJoinTuning {
    int extract_f64_stream_above;
    int join_f64_stream_above;
};

struct IntToFloatTuning {
    // int32 elements per pass of the block loop (4 or 8).
    int int32_block;
};

// The widening kernels stream when the elements left after their head,
// minus one block of 8, exceed these; int16 to float never streams.
struct WidenTuning {
    int float_to_double_stream_above;
    int int16_to_double_stream_above;
};

// Bytes ahead of the block that the narrow conversions prefetch from their
// source (0: no prefetch).
struct NarrowTuning {
    int int8_prefetch;
    int uint8_prefetch;
    int int16_prefetch;
    int uint16_prefetch;
};

struct HalfTuning {
    // int16 to half and the truncating float to half align the destination
    // rather than the source.
    bool head_on_destination;
};

struct CopyConvertTuning {
    CopyTuning copy;
    FillTuning fill;
    SplitJoinTuning split_join;
    IntToFloatTuning int_to_float;
    WidenTuning widen;
    NarrowTuning narrow;
    HalfTuning half;
};

// The SSE2 copy asks above 128 KiB and reads ahead every 32 bytes; the later
// paths ask from 512 KiB (SSE3) or 1 MiB. Streaming thresholds of the
// movers and widenings grow with the later paths' larger caches, roughly
// 350 KB, 1.4 MB and 2.8 MB of destination for float to double.
constexpr CopyConvertTuning kSsse3CopyConvertRow = {
    {0x100000, 64, 0x40000, CopyDirection::by_page_offset, SmallCopy::forward_blocks, false, false},
    {0x80000, 0x100000},
    {0x2aaaa, 0x20000},
    {8},
    {0x55555, 0x66666},
    {64, 64, 64, 96},
    {true}};

constexpr CopyConvertTuning kCopyConvertTuning[kPathCount] = {
    /* generic */ {},
    /* sse2 */
    {{0x20001, 32, 0x40000, CopyDirection::always_forward, SmallCopy::end_first_words, true, true},
     {0x80000, 0x100000},
     {0x5555, 0x4000},
     {4},
     {0xaaaa, 0xcccc},
     {0, 0, 0, 0},
     {false}},
    /* sse3 */
    {{0x80000, 64, 0x40000, CopyDirection::top_down_below_512, SmallCopy::end_first_words, false, false},
     {0x80000, 0x100000},
     {0x15555, 0x10000},
     {8},
     {0x2aaaa, 0x33333},
     {64, 0, 64, 96},
     {true}},
    /* ssse3 */ kSsse3CopyConvertRow,
    // The SSE4.1 and AVX slots run the SSSE3 code (their own fill objects
    // are built from the same body) and so take its row.
    /* sse41 */ kSsse3CopyConvertRow,
    /* avx */ kSsse3CopyConvertRow,
};

}  // namespace zel32
