// Absolute values on the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/elementwise/abs_entries.h"
