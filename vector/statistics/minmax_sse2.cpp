// find_max and find_min on the SSE2 path: the float kernels without
// prefetch, and the double and int16 kernels that every SIMD path runs.
#define ZEL32_TARGET sse2
#include "vector/statistics/minmax_entries.h"
