// The large-order blocks and driver of the SSSE3 path.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "fft/large/columns.h"
#include "fft/large/large.h"
#include "fft/radix/blocked.h"
#include "fft/record/split_tables.h"
#include "fft/record/tables.h"
#include "fft/tuning.h"
#include "vector/arithmetic/scale.h"
#include "vector/copy_fill/copy.h"

namespace zel32 {
namespace ssse3 {

namespace {
constexpr const FftTuning& kTuning = kFftTuning[PATH_SSSE3];
}  // namespace

#include "fft/radix/blocked_butterflies_simd.h"
#include "fft/large/columns_simd.h"
#include "fft/large/large_simd.h"

}  // namespace ssse3
}  // namespace zel32
