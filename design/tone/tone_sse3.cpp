// The tone generator on the SSE3 path: the SSE2 code built for this path.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "common/element_access.h"
#include "design/design_tuning.h"
#include "design/tone/tone.h"

namespace zel32 {
namespace sse3 {

static constexpr const DesignTuning& kTuning = kDesignTuning[PATH_SSE3];

#include "design/design_x87.h"
#include "design/tone/tone_x87.h"
#include "design/tone/tone_simd.h"
#include "design/tone/tone_entries.h"

}  // namespace sse3
}  // namespace zel32
