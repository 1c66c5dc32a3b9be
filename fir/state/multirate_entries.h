// The multirate creators of one path (common/target.h names it), which call
// the path's malloc_aligned, free_aligned, clear_bytes, zero_floats,
// copy_floats and fill_int32; the path's row (kTuning) decides by
// FIR_LANE_MAJOR_INDEXED_BANK the order of the indexed tap bank.
//
// The resampler: input p at fine position U p + up_phase, output m at
// down_phase + D m, y[m] the sum of h[k] x[p] over U p + up_phase =
// down_phase + D m - k. Outputs go in groups of four (lanes 0 to 3), U
// groups a cycle, across which the input advances exactly 4D samples. A
// staged position r holds the call's input p = r - L: the delay line (oldest
// first) at 0 to L-1, the call's inputs behind it.
//
// Positions of the walk are 64-bit: down_phase + 4DU exceeds 32 bits for
// rate factors the block sizes still allow.
#pragma once

#include <cstdint>

#include "common/element_access.h"
#include "common/target.h"
#include "fir/fir_target.h"
#include "fir/state/state.h"
#include "frame/memory.h"
#include "vector/copy_fill/copy.h"
#include "vector/copy_fill/fill.h"

ZEL32_TARGET_BEGIN

namespace {

// Tap bits are moved as 32-bit words, never through a floating-point
// register (which would quiet a signalling NaN).
inline void move_word(const void* from, void* to) { store(to, load<uint32_t>(from)); }

// dst[k] = src[n-1-k]: the taps reversed, or a caller's delay line (newest
// first) turned oldest first.
inline void copy_reversed(const float* src, float* dst, int64_t n) {
    for (int64_t k = 0; k < n; ++k) move_word(src + (n - 1 - k), dst + k);
}

// The walk: a, a fine position, and t, a staged position, move together
// (U and 1 a step), a staying U(t - L) + up_phase + T - 1: the fine
// position of the output that input t reaches with the last tap.
struct Walk {
    int64_t a;
    int64_t t;
    int64_t up;

    Walk(int32_t tap_count, int32_t up_factor, int32_t up_phase)
        : a(int64_t(up_phase) + (tap_count - 1) % up_factor), t(1), up(up_factor) {
        if (a >= up) {
            a -= up;
            t = 0;
        }
    }

    // The first t whose a is at or past u: as many steps as that takes.
    void reach(int64_t u) {
        if (a >= u) return;
        const int64_t steps = (u - a + up - 1) / up;
        a += steps * up;
        t += steps;
    }
};

// The sizes, the allocations and the header fields both layouts share.
// Both blocks are requested before either is looked at; when either is
// missing, or the sizes do not fit (nothing is then requested), both are
// released and STATUS_NO_MEMORY is stored.
FirState* start_multirate_state(FirBankLayout layout, int32_t mode, const float* taps, int32_t tap_count,
                                int32_t up_factor, int32_t up_phase, int32_t down_factor, int32_t down_phase,
                                Status* status, uint32_t id, FirMultirateLayout* layout_sizes, int32_t** temp) {
    const FirMultirateLayout& sizes = *layout_sizes = fir_multirate_layout(layout, tap_count, up_factor, down_factor);
    *temp = nullptr;
    if (!sizes.fits) {
        *status = STATUS_NO_MEMORY;
        return nullptr;
    }
    void* block = malloc_aligned(int32_t(sizes.block));
    int32_t* table = allocate_ints(int32_t(sizes.temp_ints));
    if (block == nullptr || table == nullptr) {
        free_aligned(block);
        free_aligned(table);
        *status = STATUS_NO_MEMORY;
        return nullptr;
    }
    FirState* state = static_cast<FirState*>(block);
    clear_bytes(state, sizeof(FirState));
    char* area = reinterpret_cast<char*>(state + 1);
    state->id = id;
    state->taps = reinterpret_cast<float*>(area);
    state->tap_bank = reinterpret_cast<float*>(area + sizes.taps);
    state->phase_table = reinterpret_cast<int32_t*>(area + sizes.taps + sizes.bank);
    state->delay = reinterpret_cast<float*>(area + sizes.taps + sizes.bank + sizes.table);
    state->tap_count = tap_count;
    state->up_factor = up_factor;
    state->down_factor = down_factor;
    state->up_phase = up_phase;
    state->down_phase = down_phase;
    state->delay_length = int32_t(sizes.delay_length);
    state->staged_inputs = int32_t(sizes.staged_inputs);
    state->staged_outputs = int32_t(sizes.staged_outputs);
    state->fft_spec = nullptr;
    state->taps_spectrum = nullptr;
    state->fft_length = -1;
    state->delay_offset = 0;
    state->owns_memory = 1;
    state->mode = mode;
    copy_reversed(taps, state->taps, tap_count);
    *temp = table;
    return state;
}

// The delay area cleared, the caller's line stored oldest first, the
// temporary table released.
FirState* finish_multirate_state(FirState* state, const FirMultirateLayout& sizes, const float* delay,
                                 int32_t* temp, Status* status) {
    zero_floats(state->delay, int32_t(sizes.delay_length + sizes.staged_inputs + 1));
    if (delay != nullptr) copy_reversed(delay, state->delay, sizes.delay_length);
    free_aligned(temp);
    *status = STATUS_OK;
    return state;
}

}  // namespace

// Padded layout: the four lanes of a group share one run of E inputs; the
// bank holds, per group, E quads cut from four rows of the reversed taps
// shifted D apart. The phase table holds the increments of the groups' start
// positions within a cycle and the cycle's advance, 4D.
FirState* build_padded_bank_state(const float* taps, int32_t tap_count, int32_t up_factor, int32_t up_phase,
                                  int32_t down_factor, int32_t down_phase, const float* delay, Status* status,
                                  uint32_t id) {
    FirMultirateLayout sizes;
    int32_t* temp;
    FirState* state = start_multirate_state(FirBankLayout::padded, FIR_MODE_PADDED_BANK, taps, tap_count, up_factor,
                                            up_phase, down_factor, down_phase, status, id, &sizes, &temp);
    if (state == nullptr) return nullptr;
    state->taps_per_group = int32_t(sizes.taps_per_group);
    const int64_t R = sizes.row_length, U = up_factor, D = down_factor;
    float* bank = state->tap_bank;
    int32_t* table = state->phase_table;

    // Four rows of R in the bank: row j is j D zeros, the reversed taps,
    // zeros (j D + T <= 3D + T <= R). Then the rows interleaved into the
    // temporary table, column by column.
    float* reversed = reinterpret_cast<float*>(temp);
    copy_reversed(taps, reversed, tap_count);
    zero_floats(bank, int32_t(4 * R));
    for (int64_t j = 0; j < 4; ++j) copy_floats(reversed, bank + j * R + j * D, tap_count);
    for (int64_t col = 0; col < R; ++col) {
        for (int64_t j = 0; j < 4; ++j) move_word(bank + j * R + col, temp + 4 * col + j);
    }

    // Group k starts at the first input reaching its lane-0 position u; its
    // quads are the columns v, v + U, ... below R, v = a - u in 0..U-1:
    // exactly E of them, so the bank is full after the last group.
    Walk walk(tap_count, up_factor, up_phase);
    float* quad = bank;
    for (int64_t k = 0; k < U; ++k) {
        const int64_t u = down_phase + 4 * D * k;
        walk.reach(u);
        table[k] = int32_t(walk.t);
        for (int64_t col = walk.a - u; col < R; col += U, quad += 4) {
            for (int64_t j = 0; j < 4; ++j) move_word(temp + 4 * col + j, quad + j);
        }
    }
    // The first input of the next cycle's first group is t_0 + 4D.
    walk.reach(down_phase + 4 * D * U);
    table[U] = int32_t(walk.t - table[0]);
    for (int64_t p = U; p >= 1; --p) table[p] -= table[p - 1];
    return finish_multirate_state(state, sizes, delay, temp, status);
}

// Indexed layout: each lane of a group has its own start position (phase
// table entry 4k + j) and its own list of at most L taps, padded with zeros
// to L. The temporary table's first half collects the lists, its second
// half holds four rows of tap indices (-1: no tap).
FirState* build_indexed_bank_state(const float* taps, int32_t tap_count, int32_t up_factor, int32_t up_phase,
                                   int32_t down_factor, int32_t down_phase, const float* delay, Status* status,
                                   uint32_t id) {
    const int32_t mode = up_factor == 1 ? FIR_MODE_INDEXED_DECIMATE : FIR_MODE_INDEXED_RESAMPLE;
    FirMultirateLayout sizes;
    int32_t* temp;
    FirState* state = start_multirate_state(FirBankLayout::indexed, mode, taps, tap_count, up_factor, up_phase,
                                            down_factor, down_phase, status, id, &sizes, &temp);
    if (state == nullptr) return nullptr;
    const int64_t R = sizes.row_length, L = sizes.delay_length, U = up_factor, D = down_factor;
    int32_t* table = state->phase_table;
    int32_t* lists = temp;
    int32_t* rows = temp + 4 * R;
    fill_int32(-1, table, int32_t(4 * U));
    fill_int32(-1, rows, int32_t(4 * R));
    fill_int32(-1, lists, int32_t(4 * R));
    // Row j, column j D + c: the caller's index of reversed tap c.
    for (int64_t j = 0; j < 4; ++j) {
        for (int64_t c = 0; c < tap_count; ++c) rows[j * R + j * D + c] = int32_t(tap_count - 1 - c);
    }

    // Each lane walks the columns of its group; the columns holding indices
    // are consecutive, so its taps meet consecutive inputs from the first
    // one that meets a tap, and there are at most L of them.
    Walk walk(tap_count, up_factor, up_phase);
    int64_t t0 = 0;
    for (int64_t k = 0; k < U; ++k) {
        const int64_t u = down_phase + 4 * D * k;
        walk.reach(u);
        if (k == 0) t0 = walk.t;
        for (int64_t j = 0; j < 4; ++j) {
            int32_t* list = lists + j * U * L + k * L;
            int64_t b = walk.t, n = 0;
            for (int64_t col = walk.a - u; col < R; col += U, ++b) {
                const int32_t x = rows[j * R + col];
                if (x < 0) continue;
                list[n++] = x;
                if (table[4 * k + j] == -1) table[4 * k + j] = int32_t(b);
            }
        }
    }
    walk.reach(down_phase + 4 * D * U);
    // A lane without taps starts where the lane before it does.
    if (table[0] == -1) table[0] = int32_t(t0);
    table[4 * U] = int32_t(walk.t - table[0]);
    for (int64_t p = 1; p < 4 * U; ++p) {
        if (table[p] == -1) table[p] = table[p - 1];
    }

    // The bank from the lists: an index x gives the caller's tap h[x], -1
    // gives 0. The generic path interleaves the lanes (element
    // 4 (k L + c) + j) and writes 4UL floats; the SIMD paths put each lane's
    // list in one run (element (4k + j) L + c) and write all 4R floats, 0
    // from 4UL on: the lists are first copied into the cleared second half.
    float* bank = state->tap_bank;
    const auto put = [&](float* to, int32_t x) {
        if (x < 0) store(to, uint32_t(0)); else move_word(taps + x, to);
    };
    if constexpr (kTuning.FIR_LANE_MAJOR_INDEXED_BANK) {
        fill_int32(-1, rows, int32_t(4 * R));
        for (int64_t k = 0; k < U; ++k) {
            for (int64_t j = 0; j < 4; ++j) {
                for (int64_t c = 0; c < L; ++c) rows[(4 * k + j) * L + c] = lists[j * U * L + k * L + c];
            }
        }
        for (int64_t n = 0; n < 4 * R; ++n) put(bank + n, rows[n]);
    } else {
        for (int64_t n = 0; n < U * L; ++n) {
            for (int64_t j = 0; j < 4; ++j) put(bank + 4 * n + j, lists[j * U * L + n]);
        }
    }
    return finish_multirate_state(state, sizes, delay, temp, status);
}

ZEL32_TARGET_END
