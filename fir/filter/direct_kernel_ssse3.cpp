// The direct-form vector kernel of the SSSE3 path, which the SSE4.1 path and
// the AVX slot run too: the broadcast table with windows joined by byte
// alignment, and the shifted copies.
#define ZEL32_TARGET ssse3
#include "fir/filter/direct_kernel_simd.h"
