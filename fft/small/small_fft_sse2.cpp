// The straight-line kernels of 4 to 32 points on the SSE2 path.
#define ZEL32_TARGET sse2
#include "fft/small/small_fft_entries.h"
