// The filters behind fir_filter_block, one body for every path
// (common/target.h names it), after the path's x87 sums and its pieces:
//   direct_sums(state, src, dst, n)      single-rate outputs from windows
//   padded_groups, decimate_groups, resample_groups
//                                        whole groups of four multirate
//                                        outputs (the kernels' arguments)
//   history_64, polyphase_64             the 64-tap kernels, where the path
//                                        has them (false: not taken)
// (the SIMD paths' from fir/filter/filter_simd.h, the generic path's from
// filter.cpp), and its copy_floats, zero_floats and move_floats. The entry
// has checked the record and the totals of a call; these check nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/element_access.h"
#include "common/target.h"
#include "fir/filter/sums.h"
#if ZEL32_TARGET_SIMD
#include "fir/filter/filter_simd.h"
#endif
#include "fir/helpers/move.h"
#include "fir/state/state.h"
#include "vector/copy_fill/copy.h"
#include "vector/copy_fill/fill.h"

ZEL32_TARGET_BEGIN

namespace {

// Single rate, direct form. The delay line d[0..T-1] (oldest first) starts
// at delay + delay_offset; w is d followed by the block, and output j is the
// sum of r[k] w[j+1+k]. The first B = T rounded up to a multiple of 4
// outputs need the history: a long block (more than staged_inputs = B + 1
// samples) stages only its first B + 1 samples behind the line, renews the
// line from its last T samples and reads the rest of its windows from the
// source; a short one stages all its samples and moves the last T samples
// of w to the start of the area.
void fir_filter_direct(FirState& state, const float* src, float* dst, int32_t count) {
    const int32_t T = state.tap_count;
    const int32_t B = (T + 3) & ~3;
    const int32_t staged = state.staged_inputs;
    float* area = state.delay;
    float* line = area + state.delay_offset;
    state.delay_offset = 0;
    if (count > staged) {
        copy_floats(src, line + T, staged);
        direct_sums(state, line + 1, dst, B);
        copy_floats(src + (count - T), area, T);
        direct_sums(state, src + (B - T + 1), dst + B, count - B);
    } else {
        copy_floats(src, line + T, count);
        direct_sums(state, line + 1, dst, count);
        move_floats(line + count, area, T);
    }
}

// Multirate. The call reads the virtual input w of L + count*D samples: the
// delay line (w[0..L-1]) and the block. Positions are measured in w; a part
// that reads the caller's source sees w[r] at src[r - L].
struct Samples {
    const float* base;
    int32_t origin;  // the position of base[0]
    const float* at(int32_t r) const { return base + (r - origin); }
};

// Sums that stop at the end of the input: the scalar tails of the padded and
// the resampling filters.
inline float tail_sum(const float* taps, ptrdiff_t step, Samples w, int32_t r, int32_t n, int32_t end) {
    const int32_t available = end - r;
    if (available <= 0) return 0.0f;
    return x87_dot(taps, step, w.at(r), n < available ? n : available);
}

struct PaddedBank {
    // Padded groups read staged positions past the input, where taps are 0.
    static constexpr bool kReadsPastInput = true;
    static int32_t start(const FirState&) { return 0; }
    static int32_t groups(const FirState& s, Samples w, float* out, int32_t n, int32_t pos) {
        return padded_groups(s.tap_bank, w.base, out, n, s.phase_table, s.phase_table + s.up_factor, pos - w.origin,
                             s.taps_per_group) +
               w.origin;
    }
    // Lane i mod 4 of the current group, restarting at table entry 0.
    static void tail(const FirState& s, Samples w, int32_t end, float* out, int32_t n, int32_t pos) {
        const int32_t* table = s.phase_table;
        const int32_t U = s.up_factor, E = s.taps_per_group;
        int32_t p = pos + table[0], q = 1, block = 0;
        for (int32_t i = 0; i < n; ++i) {
            store<float>(out + i, tail_sum(s.tap_bank + 4 * ptrdiff_t(block) + (i & 3), 4, w, p, E, end));
            if ((i & 3) == 3 && i + 1 < n) {
                block += E;
                if (q == U) {
                    q = 0;
                    block = 0;
                    p += table[U];
                }
                p += table[q++];
            }
        }
    }
};

struct IndexedDecimate {
    static constexpr bool kReadsPastInput = false;
    // Every lane's list is lane 0's; positions include table entry 0.
    static int32_t start(const FirState& s) { return s.phase_table[0]; }
    static int32_t step(const FirState& s) { return s.phase_table[1] - s.phase_table[0]; }
    static int32_t groups(const FirState& s, Samples w, float* out, int32_t n, int32_t pos) {
        return decimate_groups(s.tap_bank, w.base, out, n, pos - w.origin, s.delay_length, step(s)) + w.origin;
    }
    static void tail(const FirState& s, Samples w, int32_t, float* out, int32_t n, int32_t pos) {
        const TapList list = indexed_list(s.tap_bank, 0, 0, s.delay_length);
        const int32_t d = step(s);
        for (int32_t i = 0; i < n; ++i) {
            store<float>(out + i, x87_dot(list.first, list.step, w.at(pos + i * d), s.delay_length));
        }
    }
};

struct IndexedResample {
    static constexpr bool kReadsPastInput = true;
    static int32_t start(const FirState&) { return 0; }
    static int32_t groups(const FirState& s, Samples w, float* out, int32_t n, int32_t pos) {
        return resample_groups(s.tap_bank, w.base, out, n, s.phase_table, s.phase_table + 4 * s.up_factor,
                               pos - w.origin, s.delay_length) +
               w.origin;
    }
    static void tail(const FirState& s, Samples w, int32_t end, float* out, int32_t n, int32_t pos) {
        const int32_t* table = s.phase_table;
        const int32_t L = s.delay_length, entries = 4 * s.up_factor;
        int32_t q = 0, k = 0;
        for (int32_t i = 0; i < n; ++i) {
            const TapList list = indexed_list(s.tap_bank, k, i & 3, L);
            store<float>(out + i, tail_sum(list.first, list.step, w, pos + table[q++], L, end));
            if ((i & 3) == 3 && i + 1 < n) {
                ++k;
                if (q == entries) {
                    q = 0;
                    k = 0;
                    pos += table[entries];
                }
            }
        }
    }
};

// One call consumes count*D inputs and gives count*U outputs; every call
// starts again at table entry 0 and position 0. A long call (more inputs
// than staged_inputs) computes staged_outputs outputs from the staged
// buffer, renews the delay line from its last L inputs, then computes whole
// cycles of groups from the source, leaving the last cycle (whole or
// partial) to the one-at-a-time tail. A short call stages all its inputs.
//
// In a short call the padded and resampling groups read staged positions
// beyond the call's inputs, up to the end of the room behind them, which
// meet taps of 0; the room is cleared first, so that a NaN or an infinity
// staged by an earlier call cannot turn those products into NaN.
template <typename Mode>
void multirate_frame(FirState& state, const float* src, float* dst, int32_t count) {
    const int32_t U = state.up_factor, D = state.down_factor, L = state.delay_length;
    const int32_t staged_in = state.staged_inputs, staged_out = state.staged_outputs, cycle = 4 * U;
    const int32_t n_in = count * D, n_out = count * U;
    const int32_t end = L + n_in;
    float* buf = state.delay;
    const Samples staged{buf, 0};
    if (n_in > staged_in) {
        copy_floats(src, buf + L, staged_in);
        int32_t pos = Mode::groups(state, staged, dst, staged_out, Mode::start(state));
        const int32_t rest = n_out - staged_out;
        int32_t tail = rest % cycle, grouped = rest - tail;
        if (grouped > 0) {
            grouped -= cycle;
            tail += cycle;
        }
        move_floats(src + (n_in - L), buf, L);
        const Samples source{src, L};
        pos = Mode::groups(state, source, dst + staged_out, grouped, pos);
        Mode::tail(state, source, end, dst + staged_out + grouped, tail, pos);
    } else {
        copy_floats(src, buf + L, n_in);
        if (Mode::kReadsPastInput && staged_in + 1 > n_in) zero_floats(buf + end, staged_in + 1 - n_in);
        const int32_t tail = n_out % cycle;
        const int32_t pos = Mode::groups(state, staged, dst, n_out - tail, Mode::start(state));
        Mode::tail(state, staged, end, dst + (n_out - tail), tail, pos);
        move_floats(buf + n_in, buf, L);
    }
}

// The filter of each multirate mode.
void fir_filter_padded_bank(FirState& state, const float* src, float* dst, int32_t count) {
    multirate_frame<PaddedBank>(state, src, dst, count);
}
void fir_filter_indexed_decimate(FirState& state, const float* src, float* dst, int32_t count) {
    multirate_frame<IndexedDecimate>(state, src, dst, count);
}
void fir_filter_indexed_resample(FirState& state, const float* src, float* dst, int32_t count) {
    multirate_frame<IndexedResample>(state, src, dst, count);
}

// The source carries its own history: output j is the sum of taps[k]
// src[j+k], k < T; the state is only read.
void fir_filter_history(const FirState& state, const float* src, float* dst, int32_t count) {
    if (history_64(state, src, dst, count)) return;
    x87_window_sums(state.taps, src, dst, count, state.tap_count);
}

// Source sample i at fine position up_phase + iU, output m at down_phase +
// mD, for the positions below count*U*D: each output sums the samples from
// the first at or past its position against the taps o, o + U, ... below T,
// o the distance between them. The fine positions are 64-bit.
void fir_filter_polyphase_direct(const FirState& state, const float* src, float* dst, int32_t count) {
    if (polyphase_64(state, src, dst, count)) return;
    const int64_t U = state.up_factor, D = state.down_factor, up = state.up_phase, T = state.tap_count;
    const int64_t span = int64_t(count) * U * D;
    int64_t p = 0;
    float* out = dst;
    for (int64_t f = state.down_phase; f < span; f += D, ++out) {
        if (up + p * U < f) p = (f - up + U - 1) / U;
        const int64_t o = up + p * U - f;
        const int64_t n = T / U + (o < T % U ? 1 : 0);
        store<float>(out, n > 0 ? x87_dot(state.taps + o, ptrdiff_t(U), src + p, int32_t(n)) : 0.0f);
    }
}

}  // namespace

ZEL32_TARGET_END
