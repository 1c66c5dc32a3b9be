// The per-path pieces of fir_filter_block on one SIMD path (common/target.h
// names it), after its x87 sums: the direct form hands its windows to the
// vector kernel (the shifted copies from kTuning.FIR_COPIES_MIN_TAPS taps
// on, the broadcast table otherwise), the multirate groups to the group
// kernels, and from SSSE3 on the 64-tap configurations of the two filters
// over sources with their own history to the straight-line kernels.
#pragma once

#include <cstdint>

#include "common/target.h"
#include "fir/filter/direct_kernel.h"
#include "fir/filter/kernel64.h"
#include "fir/filter/multirate_kernels.h"
#include "fir/filter/sums.h"
#include "fir/fir_target.h"
#include "fir/state/state.h"

ZEL32_TARGET_BEGIN

namespace {

static_assert(kTuning.FIR_BROADCAST_TAPS, "the SIMD direct form reads the broadcast table");
static_assert(kTuning.FIR_COPIES_MIN_TAPS == 0 || kTuning.FIR_SHIFTED_TAP_COPIES,
              "the copies form needs the shifted copies in the taps area");

void direct_sums(const FirState& state, const float* src, float* dst, int32_t n) {
    const int32_t T = state.tap_count;
    if (kTuning.FIR_COPIES_MIN_TAPS > 0 && T >= kTuning.FIR_COPIES_MIN_TAPS) {
        fir_direct_kernel(state.taps, src, dst, n, T, FIR_TAPS_COPIES);
    } else {
        fir_direct_kernel(state.tap_bank, src, dst, n, T, FIR_TAPS_TABLE);
    }
}

inline int32_t padded_groups(const float* bank, const float* x, float* out, int32_t n, const int32_t* table,
                             const int32_t* table_end, int32_t g, int32_t taps_per_group) {
    return fir_padded_bank_kernel(bank, x, out, n, table, table_end, g, taps_per_group);
}

inline int32_t decimate_groups(const float* bank, const float* x, float* out, int32_t n, int32_t g,
                               int32_t delay_length, int32_t step) {
    return fir_indexed_decimate_kernel(bank, x, out, n, g, delay_length, step);
}

inline int32_t resample_groups(const float* bank, const float* x, float* out, int32_t n, const int32_t* table,
                               const int32_t* table_end, int32_t base, int32_t delay_length) {
    return fir_indexed_resample_kernel(bank, x, out, n, table, table_end, base, delay_length);
}

#if defined(__SSSE3__)
static_assert(kTuning.FIR_HISTORY_KERNELS64, "the SSSE3 tier carries the 64-tap kernels");

bool history_64(const FirState& state, const float* src, float* dst, int32_t count) {
    if (state.tap_count != FIR_KERNEL64_TAPS) return false;
    fir_history_64_kernel(state.taps, src, dst, count);
    return true;
}

// Checked in this order: U, D, the phases, T.
bool polyphase_64(const FirState& state, const float* src, float* dst, int32_t count) {
    if (state.up_factor != 1 || state.down_factor != FIR_KERNEL64_DOWN_FACTOR || state.up_phase != 0 ||
        state.down_phase != 0 || state.tap_count != FIR_KERNEL64_TAPS) {
        return false;
    }
    fir_polyphase_64_kernel(state.taps, src, dst, FIR_KERNEL64_DOWN_FACTOR * count);
    return true;
}
#else
static_assert(!kTuning.FIR_HISTORY_KERNELS64, "the 64-tap kernels need the SSSE3 tier");

bool history_64(const FirState&, const float*, float*, int32_t) { return false; }
bool polyphase_64(const FirState&, const float*, float*, int32_t) { return false; }
#endif

}  // namespace

ZEL32_TARGET_END
