// The mean on the SSE2 path: the sums without prefetch, and the x87
// accurate sums and the saturating conversion that every SIMD path runs.
#define ZEL32_TARGET sse2
#include "vector/statistics/mean_entries.h"
