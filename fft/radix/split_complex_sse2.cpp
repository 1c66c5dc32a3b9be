// Split-complex transforms on the SSE2 path.
#define ZEL32_TARGET sse2
#include "fft/radix/split_complex_simd.h"
