// Widening kernels of the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/convert/widen_simd.h"
