// The real FFT entries of the SSE2 path.
#include "fft/real/real_fft.h"
#include "fft/record/lifecycle.h"
#include "frame/memory.h"

namespace zel32 {
namespace sse2 {

namespace {
constexpr int kPath = PATH_SSE2;
}  // namespace

#include "fft/real/real_fft_entries.h"

}  // namespace sse2
}  // namespace zel32
