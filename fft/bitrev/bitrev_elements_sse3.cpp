// Bit-reversal permutations of other element sizes on the SSE3 path (its wider scatter limit).
#define ZEL32_TARGET sse3
#include "fft/bitrev/bitrev_elements_simd.h"
