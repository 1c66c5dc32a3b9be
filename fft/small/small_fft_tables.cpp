// The per-path tables of the straight-line kernels. Only addresses: the
// object holds no code of any path.
#include "fft/small/small_fft.h"

namespace zel32 {

constexpr SmallFftKernel SMALL_FFT_FORWARD_TABLE[kSmallFftTableEntries] =
    ZEL32_SMALL_KERNEL_TABLE(ZEL32_SMALL_FFT_GROUP, forward);
constexpr SmallFftKernel SMALL_FFT_INVERSE_TABLE[kSmallFftTableEntries] =
    ZEL32_SMALL_KERNEL_TABLE(ZEL32_SMALL_FFT_GROUP, inverse);

}  // namespace zel32
