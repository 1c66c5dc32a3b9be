// fir_filter_block on the generic path: every sum on the x87 unit, each
// output rounded once to float.
#include "fir/filter/filter.h"

#include <cstddef>
#include <cstdint>

#include "common/element_access.h"
#include "fft/real/real_fft.h"
#include "fir/filter/history_state.h"
#include "fir/fir_tuning.h"
#include "fir/helpers/move.h"
#include "fir/helpers/products.h"
#include "vector/copy_fill/copy.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {
namespace generic {

static constexpr const FirTuning& kTuning = kFirTuning[PATH_GENERIC];

#include "fir/filter/sums.h"
#include "fir/filter/walks.h"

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

#include "fir/filter/frames.h"
#include "fir/filter/overlap_save.h"
#include "fir/filter/filter_entries.h"

}  // namespace generic
}  // namespace zel32
