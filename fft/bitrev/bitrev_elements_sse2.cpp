// Bit-reversal permutations of other element sizes on the SSE2 path.
#define ZEL32_TARGET sse2
#include "fft/bitrev/bitrev_elements_simd.h"
