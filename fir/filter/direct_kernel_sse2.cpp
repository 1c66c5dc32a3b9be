// The direct-form vector kernel of the SSE2 path, which the SSE3 path runs
// too: the broadcast table only, windows joined by shuffles.
#define ZEL32_TARGET sse2
#include "fir/filter/direct_kernel_simd.h"
