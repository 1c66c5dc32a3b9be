// Widening kernels of the SSE3 path.
#define ZEL32_TARGET sse3
#include "vector/convert/widen_simd.h"
