// Per-path constants of FIR filtering, one row a processor path: how each
// path's creators lay out the taps for its kernels, and the forms of the FIR
// vector helpers. A path's bodies take their row as kTuning from
// fir/fir_target.h; tests read the same rows. The table has internal
// linkage (constexpr, not inline): each object keeps its own copy, so no
// symbol is shared across the paths' objects.
//
// A slot that runs another path's code repeats that path's values, so the
// row of every path says what that path does.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "frame/paths.h"

namespace zel32 {

// How move_bytes_kernel moves a run: by 32-byte passes after aligning the
// destination, with the short case in descending sizes (form A); or by the
// bits of the length, with 64-byte passes when both ends are 16-byte
// aligned (form B).
enum class FirMoveForm : int32_t { none, descending_sizes, length_bits };

struct FirTuning {
    // The single-rate taps area holds four copies of the reversed taps, copy
    // j moved on by j floats, so the direct form can read taps at every
    // phase of its output quad with aligned loads.
    bool shifted_tap_copies;
    // The single-rate state carries the broadcast table (each tap in all
    // four lanes) for the SIMD direct form.
    bool broadcast_taps;
    // The indexed tap bank lists each lane's taps one lane after another
    // (the SIMD kernels read a lane's taps as one run); the generic path
    // interleaves the four lanes tap by tap.
    bool lane_major_indexed_bank;
    FirMoveForm move_form;
    // The complex product kernels prefetch this many bytes ahead in both
    // operands (0: no prefetch).
    int32_t complex_prefetch_bytes;
    // The single-rate direct form reads the shifted copies from this many
    // taps on (their groups load taps and source aligned, but they cover
    // T + 3 positions, too many for short filters); below it, and on paths
    // without copies (0), the broadcast table.
    int32_t direct_copies_min_taps;
    // The two filters over sources that carry their own history run their
    // straight-line kernels for 64 taps (and a down factor of 10).
    bool history_kernels64;
};

constexpr FirTuning kFirTuning[kPathCount] = {
    //                shifted  broadcast  lane-major  move form                       prefetch  copies from  64 taps
    /* generic */ {false, false, false, FirMoveForm::none, 0, 0, false},
    /* sse2 */ {false, true, true, FirMoveForm::descending_sizes, 0, 0, false},
    /* sse3 */ {false, true, true, FirMoveForm::descending_sizes, 128, 0, false},
    /* ssse3 */ {true, true, true, FirMoveForm::length_bits, 0, 32, true},
    /* sse41 */ {true, true, true, FirMoveForm::length_bits, 0, 32, true},
    /* avx */ {true, true, true, FirMoveForm::length_bits, 0, 32, true},
};

namespace {

// True when every path of `to` has path `from`'s row.
constexpr bool fir_rows_agree(int from, std::initializer_list<int> to) {
    for (int path : to) {
        const FirTuning& a = kFirTuning[path];
        const FirTuning& b = kFirTuning[from];
        if (a.shifted_tap_copies != b.shifted_tap_copies || a.broadcast_taps != b.broadcast_taps ||
            a.lane_major_indexed_bank != b.lane_major_indexed_bank || a.move_form != b.move_form ||
            a.complex_prefetch_bytes != b.complex_prefetch_bytes ||
            a.direct_copies_min_taps != b.direct_copies_min_taps || a.history_kernels64 != b.history_kernels64) {
            return false;
        }
    }
    return true;
}

// The SSE4.1 and AVX slots run the SSSE3 code of every FIR operation.
static_assert(fir_rows_agree(PATH_SSSE3, {PATH_SSE41, PATH_AVX}), "fir/state/state.h, fir/helpers/");

}  // namespace

}  // namespace zel32
