// The double windows on the SSSE3 path, which the SSE4.1 and AVX slots also
// run: the SSE2 code built for this path.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "design/design_tuning.h"
#include "design/double_window/double_window.h"

namespace zel32 {
namespace ssse3 {

static constexpr const DesignTuning& kTuning = kDesignTuning[PATH_SSSE3];

#include "design/design_x87.h"
#include "design/double_window/double_window_simd.h"
#include "design/double_window/double_window_lanes.h"
#include "design/double_window/double_window_entries.h"

}  // namespace ssse3
}  // namespace zel32
