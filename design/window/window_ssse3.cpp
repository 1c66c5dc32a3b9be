// The float and complex windows that paths 3, 4 and 5 share: two-lane
// kernels for Hann and Hamming, block kernels for Blackman.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "design/window/window.h"
#include "design/design_tuning.h"

namespace zel32 {
namespace ssse3 {

// A reference has external linkage unless declared static.
static constexpr const DesignTuning& kTuning = kDesignTuning[PATH_SSSE3];

#include "design/window/window_simd.h"
#include "design/window/window_entries.h"

}  // namespace ssse3
}  // namespace zel32
