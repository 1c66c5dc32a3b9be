// The complex FFT entries of the SSSE3 path.
#include "fft/fft.h"
#include "fft/large/large.h"
#include "fft/radix/blocked.h"
#include "fft/record/lifecycle.h"
#include "fft/small/small_fft.h"
#include "fft/tuning.h"
#include "frame/memory.h"
#include "vector/arithmetic/scale.h"

namespace zel32 {
namespace ssse3 {

namespace {
constexpr int kPath = PATH_SSSE3;
constexpr const FftTuning& kTuning = kFftTuning[kPath];
#include "fft/radix/blocked_route.h"
#include "fft/large/large_route.h"
}  // namespace

#include "fft/fft_entries.h"

}  // namespace ssse3
}  // namespace zel32
