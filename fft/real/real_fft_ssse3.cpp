// The real FFT entries of the SSSE3 path.
#include "fft/real/real_fft.h"
#include "fft/record/lifecycle.h"
#include "frame/memory.h"

namespace zel32 {
namespace ssse3 {

namespace {
constexpr int kPath = PATH_SSSE3;
}  // namespace

#include "fft/real/real_fft_entries.h"

}  // namespace ssse3
}  // namespace zel32
