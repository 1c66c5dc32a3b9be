// Packed-spectrum and complex products on the SSE2 path.
#include <emmintrin.h>

#include <cstdint>

#include "common/address.h"
#include "common/args.h"
#include "fir/fir_tuning.h"
#include "fir/helpers/products.h"

namespace zel32 {
namespace sse2 {

static constexpr const FirTuning& kTuning = kFirTuning[PATH_SSE2];

#include "fir/helpers/products_simd.h"
#include "fir/helpers/products_entries.h"

}  // namespace sse2
}  // namespace zel32
