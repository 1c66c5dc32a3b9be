// The tables of the transforms above order 5: the quarter-wave sine table
// every twiddle is read from, the bit-reversal tables and the twiddle
// tables of the radix passes.
//
// Every twiddle is a sine-table entry or its negation, found by folding the
// angle into the first quarter wave; nothing is recomputed or rounded again.
// Every builder writes at the address it is given, trusts its arguments and
// returns its next address: the first multiple of 32 at or after the end of
// the room it reserves, so tables lie one behind the other.
//
// Formats, for N = 2^n points, M = N/4, rev_b(k) = k with its b low bits
// reversed:
// - sine table of order q: s[i] = sin(2*pi*i/2^q), i = 0 to 2^q/4 (floats).
// - BitrevPairList (generic permutation): the pairs 4k, 4r for k < r =
//   rev_(n-2)(k) in increasing k, a 0, the 4k of the self-reversed k > 0
//   stored from entry M-1 downward in increasing k, and a 0 at entry M.
// - BitrevIndexTable (SIMD permutations): t[0] = 0, t[k] = 2*rev_(n-2)(k),
//   t[M] = 0.
// - BitrevTileTable: rev_(n-2b)(k) * 2^b for the 2^(n-2b) tiles of 2^b x
//   2^b points, then the BitrevPairList of order 2b.
// - TwiddleTriples (generic radix passes): N/4 + 1 entries of w^i, w^2i,
//   w^3i as (re, im) float pairs, w = exp(-j*2*pi/N); a negation flips the
//   sign bit, so entry 0 holds -0.0 imaginary parts.
// - TwiddleBlocks4 (SIMD radix passes): sections of increasing span; a
//   radix-4 section of span S holds S/16 blocks of 24 floats, four lanes
//   each of cos(k), -sin(k), cos(2k), -sin(2k), cos(3k), -sin(3k) (angles
//   2*pi*k/S) for k = 4b to 4b+3; a radix-2 section of span N holds N/8
//   blocks of four cosines then four negated sines. A negation is 0 - x, so
//   no -0.0 occurs. 8N bytes are reserved.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "fft/tuning.h"
#include "frame/paths.h"

namespace zel32 {

// The fixed sine table of order 10 (257 floats, the nearest float to
// sin(2*pi*k/1024) each), which every record of orders 6 to 10 reads.
extern const float FFT_SINE_TABLE_1024[257];
constexpr int32_t FFT_SINE_TABLE_1024_ORDER = 10;

// The whole-array bit reversal of large orders moves tiles of 64 x 64 points.
constexpr int32_t FFT_BITREV_TILE_BITS = 6;

// The sine table of an order above 10, from double-precision sines and
// cosines: the upper half of the quarter wave comes from cosines of small
// angles. N/4 + 1 floats.
void* build_sine_table(int32_t order, float* dest);

// The sine table every table of a record of an order is read from: up to
// order 10 the fixed table; above it the table of the order, built at the
// first multiple of 32 of the record's creation scratch, with `rest` the
// scratch room behind it (null with the fixed table). False, with nothing
// built, when the order needs the scratch and there is none.
struct SineSource {
    const float* table;
    int32_t order;
    void* rest;
};
bool record_sine_source(int32_t order, void* scratch, SineSource* out);

// BitrevPairList of an order: M + 1 entries; below order 2 nothing is
// written and dest is returned.
void* build_bitrev_pairs(int32_t order, int32_t* dest);

// BitrevIndexTable of an order: M + 1 entries; below order 2 nothing is
// written and dest is returned.
void* build_bitrev_index(int32_t order, int32_t* dest);

// BitrevTileTable of an order with tiles of 2^tile_bits points a side; the
// next address is the one behind the in-tile pair list.
void* build_bitrev_tiles(int32_t order, int32_t tile_bits, int32_t* dest);

// TwiddleTriples of an order from a sine table of sine_order >= order:
// 24 * (N/4 + 1) bytes.
void* build_twiddle_triples(int32_t order, const float* sine, int32_t sine_order, float* dest);

// TwiddleBlocks4 of an order from a sine table of sine_order >= order, with
// the sections of odd orders as ODD_RADIX2_LAST says (fft/tuning.h): 8N
// bytes; for N <= 8 nothing is written and dest is returned.
void* build_twiddle_blocks4(int32_t order, const float* sine, int32_t sine_order, bool odd_radix2_last,
                            float* dest);

// The twiddle table of the format a path's row names.
void* build_fft_twiddles_for(const FftTuning& tuning, int32_t order, const float* sine, int32_t sine_order,
                             float* dest);

// Per path: the header clearing through the path's clear_bytes
// (STATUS_NULL_POINTER for a null block, then STATUS_BAD_SIZE for nbytes <=
// 0), and the twiddle table of the path's format.
#define ZEL32_FFT_TABLE_ROUTINES(X, context)                 \
    X(context, Status, zero_bytes, (void* block, int32_t nbytes)) \
    X(context, void*, build_fft_twiddles, (int32_t order, const float* sine, int32_t sine_order, float* dest))

ZEL32_DECLARE_ROUTINES(ZEL32_FFT_TABLE_ROUTINES, generic, sse2, sse3, ssse3, sse41)
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_TABLE_ROUTINES, sse41, avx)

}  // namespace zel32
