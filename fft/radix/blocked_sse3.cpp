// The SSE3 path: the code of every SIMD path, with this path's schedule
// (blocks of 1024 points, a wider scatter limit).
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "fft/radix/blocked.h"
#include "fft/tuning.h"

namespace zel32 {
namespace sse3 {

namespace {
constexpr const FftTuning& kTuning = kFftTuning[PATH_SSE3];
}  // namespace

#include "fft/radix/blocked_butterflies_simd.h"
#include "fft/radix/blocked_bitrev_simd.h"
#include "fft/radix/blocked_passes_simd.h"

}  // namespace sse3
}  // namespace zel32
