// Packed-spectrum and complex products on the SSSE3 path, which the SSE4.1 and AVX slots run too.
#include <pmmintrin.h>

#include <cstdint>

#include "common/address.h"
#include "common/args.h"
#include "fir/fir_tuning.h"
#include "fir/helpers/products.h"

namespace zel32 {
namespace ssse3 {

static constexpr const FirTuning& kTuning = kFirTuning[PATH_SSSE3];

#include "fir/helpers/products_simd.h"
#include "fir/helpers/products_entries.h"

}  // namespace ssse3
}  // namespace zel32
