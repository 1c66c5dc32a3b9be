// Bit-reversal permutations of complex data on the SSE3 path.
#define ZEL32_TARGET sse3
#include "fft/bitrev/bitrev_complex_simd.h"
