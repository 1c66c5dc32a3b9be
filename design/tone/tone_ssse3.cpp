// The tone generator on the SSSE3 path, which the SSE4.1 and AVX slots also run.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "common/element_access.h"
#include "design/design_tuning.h"
#include "design/tone/tone.h"

namespace zel32 {
namespace ssse3 {

static constexpr const DesignTuning& kTuning = kDesignTuning[PATH_SSSE3];

#include "design/design_x87.h"
#include "design/tone/tone_x87.h"
#include "design/tone/tone_simd.h"
#include "design/tone/tone_entries.h"

}  // namespace ssse3
}  // namespace zel32
