// The large-order blocks and driver of the SSE3 path.
#define ZEL32_TARGET sse3
#include "fft/large/large_simd.h"
