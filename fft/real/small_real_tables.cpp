// The per-path tables of the straight-line real kernels, with the complex
// kernels of the same path and direction in slots 12 to 23. Only addresses:
// the object holds no code of any path.
#include "fft/real/small_real.h"

#include "fft/small/small_fft.h"

namespace zel32 {

#define ZEL32_SMALL_REAL_GROUP(path, direction)                                                            \
    path::real_dft1, path::real_dft2, path::real_dft4_##direction, path::real_dft8_##direction,             \
        path::real_dft16_##direction, path::real_dft32_##direction, path::real_dft1_scaled,                 \
        path::real_dft2_scaled, path::real_dft4_##direction##_scaled, path::real_dft8_##direction##_scaled, \
        path::real_dft16_##direction##_scaled, path::real_dft32_##direction##_scaled,                       \
        ZEL32_SMALL_FFT_GROUP(path, direction)

constexpr SmallFftKernel SMALL_REAL_FFT_FORWARD_TABLE[kSmallRealTableEntries] =
    ZEL32_SMALL_KERNEL_TABLE(ZEL32_SMALL_REAL_GROUP, forward);
constexpr SmallFftKernel SMALL_REAL_FFT_INVERSE_TABLE[kSmallRealTableEntries] =
    ZEL32_SMALL_KERNEL_TABLE(ZEL32_SMALL_REAL_GROUP, inverse);

#undef ZEL32_SMALL_REAL_GROUP

}  // namespace zel32
