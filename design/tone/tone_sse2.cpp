// The tone generator on the SSE2 path.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "common/element_access.h"
#include "design/design_tuning.h"
#include "design/tone/tone.h"

namespace zel32 {
namespace sse2 {

static constexpr const DesignTuning& kTuning = kDesignTuning[PATH_SSE2];

#include "design/design_x87.h"
#include "design/tone/tone_x87.h"
#include "design/tone/tone_simd.h"
#include "design/tone/tone_entries.h"

}  // namespace sse2
}  // namespace zel32
