// Split-complex transforms on the SSSE3 path, which the SSE4.1 and AVX slots
// run too.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "fft/radix/split_complex.h"
#include "fft/tuning.h"

namespace zel32 {
namespace ssse3 {

namespace {
constexpr const FftTuning& kTuning = kFftTuning[PATH_SSSE3];
}  // namespace

#include "fft/radix/blocked_butterflies_simd.h"
#include "fft/radix/blocked_stages_simd.h"
#include "fft/radix/split_complex_simd.h"

}  // namespace ssse3
}  // namespace zel32
