// The straight-line kernels of 4 to 32 points on the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "fft/small/small_fft_entries.h"
