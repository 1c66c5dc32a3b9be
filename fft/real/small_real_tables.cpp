// The per-path tables of the straight-line real kernels, with the complex
// kernels of the same path and direction in slots 12 to 23. Only addresses:
// the object holds no code of any path.
#include "fft/real/small_real.h"

namespace zel32 {

#define ZEL32_SMALL_REAL_GROUP(path, direction)                                                             \
    path::real_dft1, path::real_dft2, path::real_dft4_##direction, path::real_dft8_##direction,              \
        path::real_dft16_##direction, path::real_dft32_##direction, path::real_dft1_scaled,                  \
        path::real_dft2_scaled, path::real_dft4_##direction##_scaled, path::real_dft8_##direction##_scaled,  \
        path::real_dft16_##direction##_scaled, path::real_dft32_##direction##_scaled, path::complex_dft1,    \
        path::complex_dft2, path::complex_dft4_##direction, path::complex_dft8_##direction,                  \
        path::complex_dft16_##direction, path::complex_dft32_##direction, path::complex_dft1_scaled,         \
        path::complex_dft2_scaled, path::complex_dft4_##direction##_scaled,                                  \
        path::complex_dft8_##direction##_scaled, path::complex_dft16_##direction##_scaled,                   \
        path::complex_dft32_##direction##_scaled

#define ZEL32_SMALL_REAL_TABLE(direction)                                                                   \
    {                                                                                                       \
        ZEL32_SMALL_REAL_GROUP(avx, direction), ZEL32_SMALL_REAL_GROUP(sse41, direction),                   \
            ZEL32_SMALL_REAL_GROUP(ssse3, direction), ZEL32_SMALL_REAL_GROUP(sse3, direction),              \
            ZEL32_SMALL_REAL_GROUP(sse2, direction), ZEL32_SMALL_REAL_GROUP(generic, direction)             \
    }

constexpr SmallFftKernel SMALL_REAL_FFT_FORWARD_TABLE[kSmallRealTableEntries] = ZEL32_SMALL_REAL_TABLE(forward);
constexpr SmallFftKernel SMALL_REAL_FFT_INVERSE_TABLE[kSmallRealTableEntries] = ZEL32_SMALL_REAL_TABLE(inverse);

#undef ZEL32_SMALL_REAL_TABLE
#undef ZEL32_SMALL_REAL_GROUP

}  // namespace zel32
