// Per-path constants of the copy, fill and conversion operations, one row a
// processor path. A body takes its path's row as kTuning from
// vector/copy_convert_target.h; tests read the same rows for their boundary counts. Where a slot runs another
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
    size_t CACHE_QUERY_BYTES;
    // Distance between the source bytes read ahead of a streamed chunk.
    size_t TOUCH_STRIDE;
    // Bytes streamed after each read-ahead pass.
    size_t STREAM_CHUNK;
    CopyDirection DIRECTION;
    SmallCopy SMALL_COPY;
    // The forward aligned copy ends with 16-byte blocks and a small copy,
    // not with a 32/16/8/4/2/1-byte ladder.
    bool TAIL_BY_16;
    // After a destination head, skip the source alignment test and go on to
    // the streaming test or the misaligned-source loop.
    bool HEAD_TO_MISALIGNED;
};

struct FillTuning {
    // Above this many bytes a fill asks for the cache size: byte fills and
    // clears stream when they reach the whole cache, the element fills when
    // they exceed it.
    size_t BYTES_STREAM_ABOVE;
    size_t ELEMENTS_STREAM_ABOVE;
};

// The 8-byte split and join movers stream when the items left after their
// head, minus one block (8 items for extract, 4 for join), exceed these.
struct SplitJoinTuning {
    int EXTRACT_F64_STREAM_ABOVE;
    int JOIN_F64_STREAM_ABOVE;
};

struct IntToFloatTuning {
    // int32 elements per pass of the block loop (4 or 8).
    int INT32_BLOCK;
};

// The widening kernels stream when the elements left after their head,
// minus one block of 8, exceed these; int16 to float never streams.
struct WidenTuning {
    int FLOAT_TO_DOUBLE_STREAM_ABOVE;
    int INT16_TO_DOUBLE_STREAM_ABOVE;
};

// Bytes ahead of the block that the narrow conversions prefetch from their
// source (0: no prefetch).
struct NarrowTuning {
    int INT8_PREFETCH;
    int UINT8_PREFETCH;
    int INT16_PREFETCH;
    int UINT16_PREFETCH;
};

struct HalfTuning {
    // int16 to half and the truncating float to half align the destination
    // rather than the source.
    bool HEAD_ON_DESTINATION;
};

struct CopyConvertTuning {
    CopyTuning COPY;
    FillTuning FILL;
    SplitJoinTuning SPLIT_JOIN;
    IntToFloatTuning INT_TO_FLOAT;
    WidenTuning WIDEN;
    NarrowTuning NARROW;
    HalfTuning HALF;
};

// The SSE2 copy asks above 128 KiB and reads ahead every 32 bytes; the later
// paths ask from 512 KiB (SSE3) or 1 MiB. Streaming thresholds of the
// movers and widenings grow with the later paths' larger caches, roughly
// 350 KB, 1.4 MB and 2.8 MB of destination for float to double. Each row is
// built from the one before it, so it shows what a path changes.
namespace {

constexpr CopyConvertTuning copy_convert_sse2_row() {
    CopyConvertTuning t{};
    t.COPY.CACHE_QUERY_BYTES = 0x20001;
    t.COPY.TOUCH_STRIDE = 32;
    t.COPY.STREAM_CHUNK = 0x40000;
    t.COPY.DIRECTION = CopyDirection::always_forward;
    t.COPY.SMALL_COPY = SmallCopy::end_first_words;
    t.COPY.TAIL_BY_16 = true;
    t.COPY.HEAD_TO_MISALIGNED = true;
    t.FILL.BYTES_STREAM_ABOVE = 0x80000;
    t.FILL.ELEMENTS_STREAM_ABOVE = 0x100000;
    t.SPLIT_JOIN.EXTRACT_F64_STREAM_ABOVE = 0x5555;
    t.SPLIT_JOIN.JOIN_F64_STREAM_ABOVE = 0x4000;
    t.INT_TO_FLOAT.INT32_BLOCK = 4;
    t.WIDEN.FLOAT_TO_DOUBLE_STREAM_ABOVE = 0xaaaa;
    t.WIDEN.INT16_TO_DOUBLE_STREAM_ABOVE = 0xcccc;
    t.NARROW.INT8_PREFETCH = 0;
    t.NARROW.UINT8_PREFETCH = 0;
    t.NARROW.INT16_PREFETCH = 0;
    t.NARROW.UINT16_PREFETCH = 0;
    t.HALF.HEAD_ON_DESTINATION = false;
    return t;
}

constexpr CopyConvertTuning copy_convert_sse3_row() {
    CopyConvertTuning t = copy_convert_sse2_row();
    t.COPY.CACHE_QUERY_BYTES = 0x80000;
    t.COPY.TOUCH_STRIDE = 64;
    t.COPY.DIRECTION = CopyDirection::top_down_below_512;
    t.COPY.TAIL_BY_16 = false;
    t.COPY.HEAD_TO_MISALIGNED = false;
    t.SPLIT_JOIN.EXTRACT_F64_STREAM_ABOVE = 0x15555;
    t.SPLIT_JOIN.JOIN_F64_STREAM_ABOVE = 0x10000;
    t.INT_TO_FLOAT.INT32_BLOCK = 8;
    t.WIDEN.FLOAT_TO_DOUBLE_STREAM_ABOVE = 0x2aaaa;
    t.WIDEN.INT16_TO_DOUBLE_STREAM_ABOVE = 0x33333;
    t.NARROW.INT8_PREFETCH = 64;
    t.NARROW.INT16_PREFETCH = 64;
    t.NARROW.UINT16_PREFETCH = 96;
    t.HALF.HEAD_ON_DESTINATION = true;
    return t;
}

// Also the SSE4.1 and AVX slots' row: they run the SSSE3 code.
constexpr CopyConvertTuning copy_convert_ssse3_row() {
    CopyConvertTuning t = copy_convert_sse3_row();
    t.COPY.CACHE_QUERY_BYTES = 0x100000;
    t.COPY.DIRECTION = CopyDirection::by_page_offset;
    t.COPY.SMALL_COPY = SmallCopy::forward_blocks;
    t.SPLIT_JOIN.EXTRACT_F64_STREAM_ABOVE = 0x2aaaa;
    t.SPLIT_JOIN.JOIN_F64_STREAM_ABOVE = 0x20000;
    t.WIDEN.FLOAT_TO_DOUBLE_STREAM_ABOVE = 0x55555;
    t.WIDEN.INT16_TO_DOUBLE_STREAM_ABOVE = 0x66666;
    t.NARROW.UINT8_PREFETCH = 64;
    return t;
}

}  // namespace

constexpr CopyConvertTuning kCopyConvertTuning[kPathCount] = {
    /* generic */ CopyConvertTuning{},
    /* sse2 */ copy_convert_sse2_row(),
    /* sse3 */ copy_convert_sse3_row(),
    /* ssse3 */ copy_convert_ssse3_row(),
    /* sse41 */ copy_convert_ssse3_row(),
    /* avx */ copy_convert_ssse3_row(),
};

}  // namespace zel32
