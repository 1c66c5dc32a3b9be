// FIR state creation on the SSE3 path: the creators call this path's real FFT,
// copying, clearing and allocation.
#include <cstdint>

#include "common/element_access.h"
#include "fft/real/real_fft.h"
#include "fir/fir_tuning.h"
#include "fir/state/state.h"
#include "frame/memory.h"
#include "vector/copy_fill/copy.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {
namespace sse3 {

static constexpr const FirTuning& kTuning = kFirTuning[PATH_SSE3];

#include "fir/state/multirate_entries.h"
#include "fir/state/single_rate_entries.h"
#include "fir/state/create_entries.h"

}  // namespace sse3
}  // namespace zel32
