// fir_filter_block on the generic path: every sum on the x87 unit, each
// output rounded once to float.
#define ZEL32_TARGET generic

#include <cstdint>

#include "common/element_access.h"
#include "common/target.h"
#include "fir/filter/sums.h"
#include "fir/filter/walks.h"
#include "fir/state/state.h"

ZEL32_TARGET_BEGIN

namespace {

void direct_sums(const FirState& state, const float* src, float* dst, int32_t n) {
    x87_window_sums(state.taps, src, dst, n, state.tap_count);
}

// The groups of the multirate filters: the walks of the SIMD kernels
// (fir/filter/walks.h) with one x87 sum per lane.
int32_t padded_groups(const float* bank, const float* x, float* out, int32_t n, const int32_t* table,
                      const int32_t* table_end, int32_t g, int32_t taps_per_group) {
    return walk_padded_groups(bank, table, table_end, n, g, taps_per_group,
                              [&](int32_t i, int32_t first, const float* block) {
                                  for (int j = 0; j < 4; ++j) {
                                      store<float>(out + i + j, x87_dot(block + j, 4, x + first, taps_per_group));
                                  }
                              });
}

int32_t decimate_groups(const float* bank, const float* x, float* out, int32_t n, int32_t g, int32_t delay_length,
                        int32_t step) {
    const TapList list = indexed_list(bank, 0, 0, delay_length);
    return walk_decimate_groups(n, g, step, [&](int32_t i, int32_t first) {
        for (int j = 0; j < 4; ++j) {
            store<float>(out + i + j, x87_dot(list.first, list.step, x + (first + j * step), delay_length));
        }
    });
}

int32_t resample_groups(const float* bank, const float* x, float* out, int32_t n, const int32_t* table,
                        const int32_t* table_end, int32_t base, int32_t delay_length) {
    return walk_resample_groups(table, table_end, n, base, [&](int32_t i, int32_t at, const int32_t* entry, int32_t k) {
        for (int j = 0; j < 4; ++j) {
            const TapList list = indexed_list(bank, k, j, delay_length);
            store<float>(out + i + j, x87_dot(list.first, list.step, x + (at + entry[j]), delay_length));
        }
    });
}

// The generic path has no 64-tap kernels.
bool history_64(const FirState&, const float*, float*, int32_t) { return false; }
bool polyphase_64(const FirState&, const float*, float*, int32_t) { return false; }

}  // namespace

ZEL32_TARGET_END

#include "fir/filter/filter_entries.h"
