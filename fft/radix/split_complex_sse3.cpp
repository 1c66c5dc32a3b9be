// Split-complex transforms on the SSE3 path (blocks of 1024 points).
#define ZEL32_TARGET sse3
#include "fft/radix/split_complex_simd.h"
