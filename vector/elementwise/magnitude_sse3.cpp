// The magnitude kernels of the SSE3 path.
#define ZEL32_TARGET sse3
#include "vector/elementwise/magnitude_simd.h"
