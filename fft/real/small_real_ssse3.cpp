// The straight-line real kernels of the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "fft/real/small_real_entries.h"
