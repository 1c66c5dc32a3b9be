// find_max and find_min on the SSE3 path, which the later paths run: the
// float kernels with a prefetch of the line 128 bytes ahead once per 64-byte
// block.
#define ZEL32_TARGET sse3
#include "vector/statistics/minmax_entries.h"
