// Records of the two filters whose source carries its own history
// (FIR_ID_DIRECT_HISTORY, FIR_ID_POLYPHASE_DIRECT). No export creates them;
// fir_create_history_state makes them for the tests, laid out as the
// filters of the given path read them.
//
// The taps are given in their designed order h[0..T-1] and stored reversed,
// as every FIR record keeps them, so the filters apply taps[k] = h[T-1-k] to
// the k-th sample of an output's window: a causal convolution whose newest
// sample is the window's last. On the paths that keep shifted tap copies
// the taps area holds four copies of (T+6)&~3 floats, copy c moved on by c
// floats (copy 0 is the plain reversed array); elsewhere one copy.
#pragma once

#include <cstdint>

#include "fir/state/state.h"

namespace zel32 {

namespace {

// Whether a FIR_ID_POLYPHASE_DIRECT record can be filtered: U >= 1, D >= 1,
// 0 <= up_phase < U, 0 <= down_phase < D, T >= 1. Its filter divides by U
// and indexes the taps from the offset the phases give.
inline bool polyphase_direct_valid(const FirState& state) {
    return state.up_factor >= 1 && state.down_factor >= 1 && state.up_phase >= 0 &&
           state.up_phase < state.up_factor && state.down_phase >= 0 && state.down_phase < state.down_factor &&
           state.tap_count >= 1;
}

}  // namespace

// Statuses in the order checked: STATUS_NULL_POINTER (out or taps null),
// STATUS_BAD_CONTEXT (id not one of the two), STATUS_BAD_TAP_COUNT (T < 1),
// and for FIR_ID_POLYPHASE_DIRECT STATUS_BAD_RATE (U or D < 1) and
// STATUS_BAD_PHASE (a phase outside 0..factor-1); STATUS_NO_MEMORY when the
// block cannot be had (*out unchanged on every failure). Release with
// fir_free_state.
Status fir_create_history_state(int path, FirState** out, uint32_t id, const float* taps, int32_t tap_count,
                                int32_t up_factor, int32_t up_phase, int32_t down_factor, int32_t down_phase);

}  // namespace zel32
