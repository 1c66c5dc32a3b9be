// The large orders' tile permutation of the SSE4.1 path, which the AVX slot runs too.
#define ZEL32_TARGET sse41
#include "fft/bitrev/bitrev_tile_simd.h"
