// The large orders' tile permutation of the SSE2 path.
#define ZEL32_TARGET sse2
#include "fft/bitrev/bitrev_tile_simd.h"
