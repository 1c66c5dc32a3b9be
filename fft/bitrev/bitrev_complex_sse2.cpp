// Bit-reversal permutations of complex data on the SSE2 path.
#define ZEL32_TARGET sse2
#include "fft/bitrev/bitrev_complex_simd.h"
