// fir_filter_block of one path (common/target.h names it), after the path's
// filters and its overlap-save frame. Checks in order: a null state, source
// or destination (STATUS_NULL_POINTER), count < 1 (STATUS_BAD_SIZE); then
// the record: an unknown id, a multirate mode other than 1 to 3, a
// polyphase record whose factors, phases or tap count its filter cannot use
// (STATUS_BAD_CONTEXT); then the totals of the call: the inputs it reads or
// the outputs it writes must be countable in an int32 (STATUS_BAD_SIZE).
// Nothing is written before every check has passed.
#pragma once

#include <cstdint>

#include "common/target.h"
#include "fir/filter/filter.h"
#include "fir/filter/history_state.h"
#include "fir/filter/overlap_save.h"
#include "fir/state/state.h"

ZEL32_TARGET_BEGIN

namespace {

constexpr int64_t kMaxTotal = INT32_MAX;

// Inputs count*D and outputs count*U, and every position of the call's
// virtual input (the delay line and the inputs).
inline bool multirate_totals_fit(const FirState& s, int32_t count) {
    const int64_t inputs = int64_t(count) * s.down_factor;
    return inputs + s.delay_length <= kMaxTotal && int64_t(count) * s.up_factor <= kMaxTotal;
}

// count + T - 1 inputs.
inline bool history_totals_fit(const FirState& s, int32_t count) {
    return int64_t(count) + s.tap_count - 1 <= kMaxTotal;
}

// count*U outputs and up to count*D + ceil(T/U) - 1 inputs (10*count for
// the 64-tap kernel, which these cover).
inline bool polyphase_totals_fit(const FirState& s, int32_t count) {
    const int64_t U = s.up_factor;
    const int64_t inputs = int64_t(count) * s.down_factor + (s.tap_count + U - 1) / U - 1;
    return int64_t(count) * U <= kMaxTotal && inputs <= kMaxTotal;
}

}  // namespace

Status ZEL32_CALL fir_filter_block(const float* src, float* dst, int count, FirState* state) {
    if (state == nullptr || src == nullptr || dst == nullptr) return STATUS_NULL_POINTER;
    if (count <= 0) return STATUS_BAD_SIZE;
    FirState& s = *state;
    switch (s.id) {
    case FIR_ID_SINGLE:
        if (count >= FIR_FFT_MIN_COUNT && s.fft_length > 0) return fir_filter_fft(s, src, dst, count);
        fir_filter_direct(s, src, dst, count);
        return STATUS_OK;
    case FIR_ID_MULTIRATE:
        if (s.mode != FIR_MODE_PADDED_BANK && s.mode != FIR_MODE_INDEXED_DECIMATE &&
            s.mode != FIR_MODE_INDEXED_RESAMPLE) {
            return STATUS_BAD_CONTEXT;
        }
        if (!multirate_totals_fit(s, count)) return STATUS_BAD_SIZE;
        if (s.mode == FIR_MODE_PADDED_BANK) fir_filter_padded_bank(s, src, dst, count);
        else if (s.mode == FIR_MODE_INDEXED_DECIMATE) fir_filter_indexed_decimate(s, src, dst, count);
        else fir_filter_indexed_resample(s, src, dst, count);
        return STATUS_OK;
    case FIR_ID_DIRECT_HISTORY:
        if (!history_totals_fit(s, count)) return STATUS_BAD_SIZE;
        fir_filter_history(s, src, dst, count);
        return STATUS_OK;
    case FIR_ID_POLYPHASE_DIRECT:
        if (!polyphase_direct_valid(s)) return STATUS_BAD_CONTEXT;
        if (!polyphase_totals_fit(s, count)) return STATUS_BAD_SIZE;
        fir_filter_polyphase_direct(s, src, dst, count);
        return STATUS_OK;
    default:
        return STATUS_BAD_CONTEXT;
    }
}

ZEL32_TARGET_END
