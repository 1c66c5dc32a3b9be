// The large orders' tile permutation of the SSE3 path.
#define ZEL32_TARGET sse3
#include "fft/bitrev/bitrev_tile_simd.h"
