// Overlapping float moves on the SSE2 path.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/args.h"
#include "fir/fir_tuning.h"
#include "fir/helpers/move.h"

namespace zel32 {
namespace sse2 {

static constexpr const FirTuning& kTuning = kFirTuning[PATH_SSE2];

#include "fir/helpers/move_simd.h"
#include "fir/helpers/move_entries.h"

}  // namespace sse2
}  // namespace zel32
