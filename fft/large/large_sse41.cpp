// The large-order blocks and driver of the SSE4.1 path, which the AVX slot runs too.
#define ZEL32_TARGET sse41
#include "fft/large/large_simd.h"
