// Overlapping float moves on the SSSE3 path, which the SSE4.1 and AVX slots run too.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/args.h"
#include "fir/fir_tuning.h"
#include "fir/helpers/move.h"

namespace zel32 {
namespace ssse3 {

static constexpr const FirTuning& kTuning = kFirTuning[PATH_SSSE3];

#include "fir/helpers/move_simd.h"
#include "fir/helpers/move_entries.h"

}  // namespace ssse3
}  // namespace zel32
