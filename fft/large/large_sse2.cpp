// The large-order blocks and driver of the SSE2 path.
#define ZEL32_TARGET sse2
#include "fft/large/large_simd.h"
