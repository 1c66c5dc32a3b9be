// Overlapping float moves on the SSE3 path.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/args.h"
#include "fir/fir_tuning.h"
#include "fir/helpers/move.h"

namespace zel32 {
namespace sse3 {

static constexpr const FirTuning& kTuning = kFirTuning[PATH_SSE3];

#include "fir/helpers/move_simd.h"
#include "fir/helpers/move_entries.h"

}  // namespace sse3
}  // namespace zel32
