// The recombination passes of the SSE3 path.
#define ZEL32_TARGET sse3
#include "fft/real/recombine_simd.h"
