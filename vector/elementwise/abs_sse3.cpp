// Absolute values on the SSE3 path, and its in-place double kernel.
#define ZEL32_TARGET sse3
#include "vector/elementwise/abs_entries.h"
