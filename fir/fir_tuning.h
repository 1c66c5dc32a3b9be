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
    bool FIR_SHIFTED_TAP_COPIES;
    // The single-rate state carries the broadcast table (each tap in all
    // four lanes) for the SIMD direct form.
    bool FIR_BROADCAST_TAPS;
    // The indexed tap bank lists each lane's taps one lane after another
    // (the SIMD kernels read a lane's taps as one run); the generic path
    // interleaves the four lanes tap by tap.
    bool FIR_LANE_MAJOR_INDEXED_BANK;
    FirMoveForm FIR_MOVE_FORM;
    // The complex product kernels prefetch this many bytes ahead in both
    // operands (0: no prefetch).
    int32_t FIR_COMPLEX_PREFETCH_BYTES;
    // The single-rate direct form reads the shifted copies from this many
    // taps on (their groups load taps and source aligned, but they cover
    // T + 3 positions, too many for short filters); below it, and on paths
    // without copies (0), the broadcast table.
    int32_t FIR_COPIES_MIN_TAPS;
    // The two filters over sources that carry their own history run their
    // straight-line kernels for 64 taps (and a down factor of 10).
    bool FIR_HISTORY_KERNELS64;
};

namespace {

// The generic path: one reversed copy of the taps, no broadcast table, the
// indexed bank interleaved, no vector helpers or kernels.
constexpr FirTuning fir_generic_row() {
    FirTuning t{};
    t.FIR_SHIFTED_TAP_COPIES = false;
    t.FIR_BROADCAST_TAPS = false;
    t.FIR_LANE_MAJOR_INDEXED_BANK = false;
    t.FIR_MOVE_FORM = FirMoveForm::none;
    t.FIR_COMPLEX_PREFETCH_BYTES = 0;
    t.FIR_COPIES_MIN_TAPS = 0;
    t.FIR_HISTORY_KERNELS64 = false;
    return t;
}

// SSE2: the direct form reads the broadcast table at every tap count; the
// indexed bank is lane-major; moves in descending sizes.
constexpr FirTuning fir_sse2_row() {
    FirTuning t = fir_generic_row();
    t.FIR_BROADCAST_TAPS = true;
    t.FIR_LANE_MAJOR_INDEXED_BANK = true;
    t.FIR_MOVE_FORM = FirMoveForm::descending_sizes;
    return t;
}

// SSE3: the SSE2 layouts and moves; the complex products prefetch.
constexpr FirTuning fir_sse3_row() {
    FirTuning t = fir_sse2_row();
    t.FIR_COMPLEX_PREFETCH_BYTES = 128;
    return t;
}

// SSSE3: the shifted copies beside the broadcast table, read from 32 taps
// on; moves by the bits of the length; the 64-tap kernels; no prefetch.
constexpr FirTuning fir_ssse3_row() {
    FirTuning t = fir_sse2_row();
    t.FIR_SHIFTED_TAP_COPIES = true;
    t.FIR_MOVE_FORM = FirMoveForm::length_bits;
    t.FIR_COPIES_MIN_TAPS = 32;
    t.FIR_HISTORY_KERNELS64 = true;
    return t;
}

}  // namespace

// The SSE4.1 and AVX slots run the SSSE3 code of every FIR operation.
constexpr FirTuning kFirTuning[kPathCount] = {
    /* generic */ fir_generic_row(),
    /* sse2 */ fir_sse2_row(),
    /* sse3 */ fir_sse3_row(),
    /* ssse3 */ fir_ssse3_row(),
    /* sse41 */ fir_ssse3_row(),
    /* avx */ fir_ssse3_row(),
};

namespace {

// True when every path of `to` has path `from`'s row.
constexpr bool fir_rows_agree(int from, std::initializer_list<int> to) {
    for (int path : to) {
        const FirTuning& a = kFirTuning[path];
        const FirTuning& b = kFirTuning[from];
        if (a.FIR_SHIFTED_TAP_COPIES != b.FIR_SHIFTED_TAP_COPIES || a.FIR_BROADCAST_TAPS != b.FIR_BROADCAST_TAPS ||
            a.FIR_LANE_MAJOR_INDEXED_BANK != b.FIR_LANE_MAJOR_INDEXED_BANK || a.FIR_MOVE_FORM != b.FIR_MOVE_FORM ||
            a.FIR_COMPLEX_PREFETCH_BYTES != b.FIR_COMPLEX_PREFETCH_BYTES ||
            a.FIR_COPIES_MIN_TAPS != b.FIR_COPIES_MIN_TAPS || a.FIR_HISTORY_KERNELS64 != b.FIR_HISTORY_KERNELS64) {
            return false;
        }
    }
    return true;
}

// The rows of the slots that run the SSSE3 code stay its row.
static_assert(fir_rows_agree(PATH_SSSE3, {PATH_SSE41, PATH_AVX}), "fir/state/state.h, fir/helpers/");

}  // namespace

}  // namespace zel32
