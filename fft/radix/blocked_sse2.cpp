// The medium-order complex transforms on the SSE2 path.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "fft/radix/blocked.h"
#include "fft/tuning.h"

namespace zel32 {
namespace sse2 {

namespace {
constexpr const FftTuning& kTuning = kFftTuning[PATH_SSE2];
}  // namespace

#include "fft/radix/blocked_butterflies_simd.h"
#include "fft/radix/blocked_bitrev_simd.h"
#include "fft/radix/blocked_passes_simd.h"

}  // namespace sse2
}  // namespace zel32
