// The half-precision kernels of the SSE3 path, also run by the SSSE3,
// SSE4.1 and AVX slots.
#define ZEL32_TARGET sse3
#include "vector/convert/half_simd.h"
