// fir_filter_block on the SSE3 path.
#include <pmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "common/element_access.h"
#include "fft/real/real_fft.h"
#include "fir/filter/direct_kernel.h"
#include "fir/filter/filter.h"
#include "fir/filter/history_state.h"
#include "fir/filter/kernel64.h"
#include "fir/filter/multirate_kernels.h"
#include "fir/fir_tuning.h"
#include "fir/helpers/move.h"
#include "fir/helpers/products.h"
#include "vector/copy_fill/copy.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {
namespace sse3 {

static constexpr const FirTuning& kTuning = kFirTuning[PATH_SSE3];

#include "fir/filter/sums.h"
#include "fir/filter/filter_simd.h"
#include "fir/filter/frames.h"
#include "fir/filter/overlap_save.h"
#include "fir/filter/filter_entries.h"

}  // namespace sse3
}  // namespace zel32
