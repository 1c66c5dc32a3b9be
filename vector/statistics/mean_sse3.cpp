// The mean on the SSE3 path, which the later paths run: the sums with
// their prefetches.
#define ZEL32_TARGET sse3
#include "vector/statistics/mean_entries.h"
