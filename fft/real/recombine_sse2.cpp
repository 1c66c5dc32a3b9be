// The recombination passes of the SSE2 path.
#define ZEL32_TARGET sse2
#include "fft/real/recombine_simd.h"
