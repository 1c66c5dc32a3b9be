// The per-path tables of the straight-line kernels. Only addresses: the
// object holds no code of any path.
#include "fft/small/small_fft.h"

namespace zel32 {

#define ZEL32_SMALL_FFT_GROUP(path, direction)                                                          \
    path::complex_dft1, path::complex_dft2, path::complex_dft4_##direction, path::complex_dft8_##direction, \
        path::complex_dft16_##direction, path::complex_dft32_##direction, path::complex_dft1_scaled,      \
        path::complex_dft2_scaled, path::complex_dft4_##direction##_scaled,                              \
        path::complex_dft8_##direction##_scaled, path::complex_dft16_##direction##_scaled,               \
        path::complex_dft32_##direction##_scaled

#define ZEL32_SMALL_FFT_TABLE(direction)                                                                  \
    {                                                                                                     \
        ZEL32_SMALL_FFT_GROUP(avx, direction), ZEL32_SMALL_FFT_GROUP(sse41, direction),                   \
            ZEL32_SMALL_FFT_GROUP(ssse3, direction), ZEL32_SMALL_FFT_GROUP(sse3, direction),              \
            ZEL32_SMALL_FFT_GROUP(sse2, direction), ZEL32_SMALL_FFT_GROUP(generic, direction)             \
    }

constexpr SmallFftKernel SMALL_FFT_FORWARD_TABLE[kSmallFftTableEntries] = ZEL32_SMALL_FFT_TABLE(forward);
constexpr SmallFftKernel SMALL_FFT_INVERSE_TABLE[kSmallFftTableEntries] = ZEL32_SMALL_FFT_TABLE(inverse);

#undef ZEL32_SMALL_FFT_TABLE
#undef ZEL32_SMALL_FFT_GROUP

}  // namespace zel32
