// Bit-reversal permutations of other element sizes on the SSE2 path.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "fft/large/columns.h"
#include "fft/radix/bitrev.h"
#include "fft/radix/bitrev_elements.h"
#include "fft/radix/blocked.h"
#include "fft/tuning.h"

namespace zel32 {
namespace sse2 {

namespace {
constexpr const FftTuning& kTuning = kFftTuning[PATH_SSE2];
}  // namespace

#include "fft/radix/blocked_butterflies_simd.h"
#include "fft/radix/bitrev_blocks_simd.h"
#include "fft/radix/bitrev_pair_walk.h"
#include "fft/radix/bitrev_elements_simd.h"

}  // namespace sse2
}  // namespace zel32
