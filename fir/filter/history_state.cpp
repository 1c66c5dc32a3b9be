/*
 * Builds a filter record and its reversed taps in one allocation, checking the arguments before
 * sizing the block and setting the caller's pointer only once the record is complete.
 */
#include "fir/filter/history_state.h"

#include <cstring>

#include "frame/memory.h"

namespace zel32 {

Status fir_create_history_state(int path, FirState** out, uint32_t id, const float* taps, int32_t tap_count,
                                int32_t up_factor, int32_t up_phase, int32_t down_factor, int32_t down_phase) {
    if (out == nullptr || taps == nullptr) return STATUS_NULL_POINTER;
    if (id != FIR_ID_DIRECT_HISTORY && id != FIR_ID_POLYPHASE_DIRECT) return STATUS_BAD_CONTEXT;
    if (tap_count < 1) return STATUS_BAD_TAP_COUNT;
    // The direct-history filter reads no factors or phases, so its values are stored unchecked.
    if (id == FIR_ID_POLYPHASE_DIRECT) {
        if (up_factor < 1 || down_factor < 1) return STATUS_BAD_RATE;
        if (up_phase < 0 || up_phase >= up_factor || down_phase < 0 || down_phase >= down_factor) {
            return STATUS_BAD_PHASE;
        }
    }
    const bool copies = kFirTuning[path].FIR_SHIFTED_TAP_COPIES;
    const int64_t T = tap_count;
    // Room for a shift of up to 3 floats, in whole blocks of four: T = 64 takes 68 floats per
    // shifted copy, 64 otherwise.
    const int64_t copy = copies ? ((T + 6) & ~int64_t(3)) : ((T + 3) & ~int64_t(3));
    const int64_t area = (copies ? 4 : 1) * copy * 4;
    const int64_t bytes = int64_t(sizeof(FirState)) + area;
    // The 64-bit size is tested before it is narrowed for the allocator.
    if (bytes > FIR_MAX_BLOCK_BYTES) return STATUS_NO_MEMORY;
    void* block = generic::malloc_aligned(int32_t(bytes));
    if (block == nullptr) return STATUS_NO_MEMORY;

    FirState* state = static_cast<FirState*>(block);
    std::memset(state, 0, sizeof(FirState));
    float* area_start = reinterpret_cast<float*>(reinterpret_cast<unsigned char*>(block) + sizeof(FirState));
    // Kernel lanes that fall outside a copy's taps must multiply by zero.
    std::memset(area_start, 0, size_t(area));
    for (int c = 0; c < (copies ? 4 : 1); ++c) {
        // For T = 64, copy 2 starts at float 136 with two zeros, then taps[63] at 138.
        for (int64_t k = 0; k < T; ++k) area_start[c * copy + c + k] = taps[T - 1 - k];
    }
    state->id = id;
    state->taps = area_start;
    state->tap_count = tap_count;
    state->up_factor = up_factor;
    state->down_factor = down_factor;
    state->up_phase = up_phase;
    state->down_phase = down_phase;
    state->fft_length = -1;
    state->owns_memory = 1;
    *out = state;
    return STATUS_OK;
}

}  // namespace zel32
