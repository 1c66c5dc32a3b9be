// Packed-spectrum and complex products on the SSE3 path.
#include <pmmintrin.h>

#include <cstdint>

#include "common/address.h"
#include "common/args.h"
#include "fir/fir_tuning.h"
#include "fir/helpers/products.h"

namespace zel32 {
namespace sse3 {

static constexpr const FirTuning& kTuning = kFirTuning[PATH_SSE3];

#include "fir/helpers/products_simd.h"
#include "fir/helpers/products_entries.h"

}  // namespace sse3
}  // namespace zel32
