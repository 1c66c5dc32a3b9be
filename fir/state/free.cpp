// Releasing a FIR state (i048): one routine for every path, as it reads
// only the header.
#define ZEL32_TARGET generic

#include <cstdint>

#include "common/target.h"
#include "fft/real/real_fft.h"
#include "fir/state/state.h"
#include "frame/memory.h"

ZEL32_TARGET_BEGIN

// Every kind is accepted, including the records only tests make. The
// state's own real FFT goes with it. The id is cleared just before the
// block goes back to the heap, so the released memory no longer reads as a
// live record; a record that owns nothing keeps its id.
Status ZEL32_CALL fir_free_state(FirState* state) {
    if (state == nullptr) return STATUS_NULL_POINTER;
    const uint32_t id = state->id;
    if (id != FIR_ID_SINGLE && id != FIR_ID_MULTIRATE && id != FIR_ID_DIRECT_HISTORY && id != FIR_ID_POLYPHASE_DIRECT) {
        return STATUS_BAD_CONTEXT;
    }
    if (state->owns_memory != 0) {
        if (state->fft_spec != nullptr) real_fft_free_spec(state->fft_spec);
        state->id = 0;
        free_aligned(state);
    }
    return STATUS_OK;
}

ZEL32_TARGET_END
