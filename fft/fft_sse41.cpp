// The complex FFT entries of the SSE4.1 path: the SSSE3 kernels over the
// SSE4.1 path's records.
#include "fft/fft.h"
#include "fft/large/large.h"
#include "fft/radix/blocked.h"
#include "fft/record/lifecycle.h"
#include "fft/small/small_fft.h"
#include "fft/tuning.h"
#include "frame/memory.h"
#include "vector/arithmetic/scale.h"

namespace zel32 {
namespace sse41 {

namespace {
constexpr int kPath = PATH_SSE41;
constexpr const FftTuning& kTuning = kFftTuning[kPath];
#include "fft/radix/blocked_route.h"
#include "fft/large/large_route.h"
}  // namespace

#include "fft/fft_entries.h"

}  // namespace sse41
}  // namespace zel32
