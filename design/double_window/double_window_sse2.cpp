// The double windows on the SSE2 path.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "design/design_tuning.h"
#include "design/double_window/double_window.h"

namespace zel32 {
namespace sse2 {

static constexpr const DesignTuning& kTuning = kDesignTuning[PATH_SSE2];

#include "design/design_x87.h"
#include "design/double_window/double_window_simd.h"
#include "design/double_window/double_window_lanes.h"
#include "design/double_window/double_window_entries.h"

}  // namespace sse2
}  // namespace zel32
