// The single-rate creator of one path (common/target.h names it), after the
// multirate creators (whose word moves it shares); it calls the path's real
// FFT, allocation, copying and clearing, and the path's row (kTuning) says
// which tap arrangements the path's direct form reads.
//
// From FIR_FFT_MIN_TAPS taps the state carries a real FFT of length
// F = 2^(c+1), c the least integer of at least 2 with 2^c > T (so
// 2T < F <= 4T), for overlap-save in frames of F - T + 1 new samples, and
// the spectrum of the taps zero-padded to F.
#pragma once

#include <cstdint>

#include "common/target.h"
#include "fft/real/real_fft.h"
#include "fir/fir_target.h"
#include "fir/state/multirate_entries.h"
#include "fir/state/state.h"
#include "frame/memory.h"
#include "vector/copy_fill/copy.h"
#include "vector/copy_fill/fill.h"

ZEL32_TARGET_BEGIN

namespace {

// The areas of a single-rate block, each behind the one before.
struct SingleRateAreas {
    float* taps;
    float* delay;
    float* broadcast;
    float* spectrum;
    void* buffer;
    float* block;
};

SingleRateAreas single_rate_areas(FirState* state, const FirSingleRateLayout& sizes) {
    char* at = reinterpret_cast<char*>(state + 1);
    SingleRateAreas a;
    a.taps = reinterpret_cast<float*>(at);
    at += sizes.taps;
    a.delay = reinterpret_cast<float*>(at);
    at += sizes.delay + FIR_SPARE_BYTES;
    a.broadcast = reinterpret_cast<float*>(at);
    at += sizes.broadcast;
    a.spectrum = reinterpret_cast<float*>(at);
    at += sizes.spectrum;
    a.buffer = at;
    at += sizes.buffer;
    a.block = reinterpret_cast<float*>(at);
    return a;
}

// The reversed taps, or on paths whose direct form reads them at four
// phases four copies of them, copy j moved on by j floats in a cleared
// area; and the broadcast table, each tap in the caller's order four times.
void arrange_taps(const float* taps, int32_t tap_count, const SingleRateAreas& a, const FirSingleRateLayout& sizes) {
    const int64_t t = tap_count;
    if constexpr (kTuning.FIR_SHIFTED_TAP_COPIES) {
        const int64_t copy_floats_each = sizes.taps / 16;
        zero_floats(a.taps, int32_t(sizes.taps / 4));
        for (int64_t j = 0; j < 4; ++j) copy_reversed(taps, a.taps + j * copy_floats_each + j, t);
    } else {
        copy_reversed(taps, a.taps, t);
    }
    if constexpr (kTuning.FIR_BROADCAST_TAPS) {
        for (int64_t i = 0; i < t; ++i) {
            for (int64_t j = 0; j < 4; ++j) move_word(taps + i, a.broadcast + 4 * i + j);
        }
    }
}

}  // namespace

Status build_single_rate_state(FirState** out, const float* taps, int32_t tap_count, const float* delay) {
    // The FFT decision. Orders above the real FFT's largest (from 2^26 taps)
    // are refused as the real FFT refuses them; counting the bits of T finds
    // the order for every T, where a doubling search would not end.
    int32_t order = 0;
    int64_t fft_length = 0;
    if (tap_count >= FIR_FFT_MIN_TAPS) {
        order = fir_fft_order(tap_count);
        if (order > FFT_MAX_ORDER) return STATUS_BAD_ORDER;
        fft_length = int64_t(1) << order;
    }
    // A block that cannot fit even before the FFT buffer is known is refused
    // before the FFT is made.
    if (fir_single_rate_layout(kTuning, tap_count, fft_length, 0).block > FIR_MAX_BLOCK_BYTES) {
        return STATUS_NO_MEMORY;
    }
    RealFftSpec* spec = nullptr;
    int buffer_bytes = 0;
    if (fft_length > 0) {
        if (Status s = real_fft_create_spec(&spec, order, SCALE_INVERSE_BY_N, HINT_NONE)) return s;
        if (Status s = real_fft_get_buffer_size(spec, &buffer_bytes)) {
            real_fft_free_spec(spec);
            return s;
        }
    }
    const FirSingleRateLayout sizes = fir_single_rate_layout(kTuning, tap_count, fft_length, buffer_bytes);
    FirState* state = sizes.block <= FIR_MAX_BLOCK_BYTES ? static_cast<FirState*>(malloc_aligned(int32_t(sizes.block)))
                                                          : nullptr;
    if (state == nullptr) {
        if (spec != nullptr) real_fft_free_spec(spec);
        return STATUS_NO_MEMORY;
    }

    const SingleRateAreas a = single_rate_areas(state, sizes);
    clear_bytes(state, sizeof(FirState));
    state->id = FIR_ID_SINGLE;
    state->taps = a.taps;
    state->delay = a.delay;
    state->tap_bank = kTuning.FIR_BROADCAST_TAPS ? a.broadcast : nullptr;
    state->tap_count = tap_count;
    state->delay_length = tap_count;
    state->staged_inputs = int32_t(((int64_t(tap_count) + 3) & ~int64_t(3)) + 1);
    state->delay_offset = 0;
    state->fft_spec = spec;
    state->phase_table = nullptr;
    state->owns_memory = 1;
    state->fft_length = spec != nullptr ? int32_t(fft_length) : -1;
    state->taps_spectrum = spec != nullptr ? a.spectrum : nullptr;
    state->fft_buffer = spec != nullptr && buffer_bytes > 0 ? a.buffer : nullptr;
    state->fft_block = spec != nullptr ? a.block : nullptr;

    arrange_taps(taps, tap_count, a, sizes);
    // The caller's line is newest first; the record keeps it oldest first.
    if (delay != nullptr) {
        copy_reversed(delay, a.delay, tap_count);
    } else {
        zero_floats(a.delay, tap_count);
    }

    if (spec != nullptr) {
        const int32_t f = int32_t(fft_length);
        copy_floats(taps, a.spectrum, tap_count);
        zero_floats(a.spectrum + tap_count, f - tap_count);
        if (Status s = real_fft_forward(a.spectrum, a.spectrum, spec, state->fft_buffer)) {
            real_fft_free_spec(spec);
            free_aligned(state);
            return s;
        }
    }
    *out = state;
    return STATUS_OK;
}

Status fir_create_single_rate(FirState** out, const float* taps, int32_t tap_count, const float* delay) {
    if (out == nullptr || taps == nullptr) return STATUS_NULL_POINTER;
    if (tap_count <= 0) return STATUS_BAD_TAP_COUNT;
    return build_single_rate_state(out, taps, tap_count, delay);
}

ZEL32_TARGET_END
