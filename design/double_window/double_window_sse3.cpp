// The double windows on the SSE3 path: the shared Blackman and Bartlett kernels
// and x87 Hamming and Hann kernels.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "design/design_tuning.h"
#include "design/double_window/double_window.h"

namespace zel32 {
namespace sse3 {

static constexpr const DesignTuning& kTuning = kDesignTuning[PATH_SSE3];

#include "design/design_x87.h"
#include "design/double_window/double_window_simd.h"
#include "design/double_window/double_window_x87.h"
#include "design/double_window/double_window_entries.h"

}  // namespace sse3
}  // namespace zel32
