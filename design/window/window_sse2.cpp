// The float and complex windows of the SSE2 path: two-lane kernels for Hann
// and Hamming, block kernels for Blackman.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "design/window/window.h"
#include "design/design_tuning.h"

namespace zel32 {
namespace sse2 {

// A reference has external linkage unless declared static.
static constexpr const DesignTuning& kTuning = kDesignTuning[PATH_SSE2];

#include "design/window/window_simd.h"
#include "design/window/window_entries.h"

}  // namespace sse2
}  // namespace zel32
