// Scaling on the SSE3 path: the same kernels and thresholds as the SSSE3
// path, built for this path's instruction set.
#define ZEL32_TARGET sse3
#include "vector/arithmetic/scale_entries.h"
