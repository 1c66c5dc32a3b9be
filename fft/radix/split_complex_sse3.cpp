// Split-complex transforms on the SSE3 path (blocks of 1024 points).
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "fft/radix/split_complex.h"
#include "fft/tuning.h"

namespace zel32 {
namespace sse3 {

namespace {
constexpr const FftTuning& kTuning = kFftTuning[PATH_SSE3];
}  // namespace

#include "fft/radix/blocked_butterflies_simd.h"
#include "fft/radix/blocked_stages_simd.h"
#include "fft/radix/split_complex_simd.h"

}  // namespace sse3
}  // namespace zel32
