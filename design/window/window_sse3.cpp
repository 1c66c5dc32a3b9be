// The float and complex windows of the SSE3 path: block kernels for every
// window.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "design/window/window.h"
#include "design/design_tuning.h"

namespace zel32 {
namespace sse3 {

// A reference has external linkage unless declared static.
static constexpr const DesignTuning& kTuning = kDesignTuning[PATH_SSE3];

#include "design/window/window_simd.h"
#include "design/window/window_entries.h"

}  // namespace sse3
}  // namespace zel32
