// The medium-order complex transforms on the SSE2 path.
#define ZEL32_TARGET sse2
#include "fft/radix/blocked_passes_simd.h"
