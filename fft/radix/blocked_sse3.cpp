// The medium-order complex transforms on the SSE3 path (blocks of 1024 points, a wider scatter limit).
#define ZEL32_TARGET sse3
#include "fft/radix/blocked_passes_simd.h"
