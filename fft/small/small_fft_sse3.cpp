// The straight-line kernels of 4 to 32 points on the SSE3 path.
#define ZEL32_TARGET sse3
#include "fft/small/small_fft_entries.h"
