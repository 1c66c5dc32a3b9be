// The half-precision kernels of the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/convert/half_simd.h"
