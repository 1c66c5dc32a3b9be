// The large-order blocks and driver of the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "fft/large/large_simd.h"
