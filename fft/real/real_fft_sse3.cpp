// The real FFT entries of the SSE3 path.
#include "fft/real/real_fft.h"
#include "fft/record/lifecycle.h"
#include "frame/memory.h"

namespace zel32 {
namespace sse3 {

namespace {
constexpr int kPath = PATH_SSE3;
}  // namespace

#include "fft/real/real_fft_entries.h"

}  // namespace sse3
}  // namespace zel32
