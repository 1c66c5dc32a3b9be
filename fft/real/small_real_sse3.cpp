// The straight-line real kernels of the SSE3 path.
#define ZEL32_TARGET sse3
#include "fft/real/small_real_entries.h"
