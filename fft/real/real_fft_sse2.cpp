// The real FFT entries of the SSE2 path.
#include "fft/large/large.h"
#include "fft/radix/blocked.h"
#include "fft/real/real_arithmetic.h"
#include "fft/real/real_fft.h"
#include "fft/real/recombine.h"
#include "fft/real/small_real.h"
#include "fft/record/lifecycle.h"
#include "vector/arithmetic/scale.h"

namespace zel32 {
namespace sse2 {

namespace {
constexpr int kPath = PATH_SSE2;
#include "fft/real/real_fft_simd.h"
}  // namespace

#include "fft/real/real_fft_entries.h"

}  // namespace sse2
}  // namespace zel32
