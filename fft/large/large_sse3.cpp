// The large-order blocks of the SSE3 path.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fft/large/columns.h"
#include "fft/tuning.h"

namespace zel32 {
namespace sse3 {

namespace {
constexpr const FftTuning& kTuning = kFftTuning[PATH_SSE3];
}  // namespace

#include "fft/radix/blocked_butterflies_simd.h"
#include "fft/large/columns_simd.h"

}  // namespace sse3
}  // namespace zel32
