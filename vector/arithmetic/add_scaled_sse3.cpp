// add_scaled_inplace on the SSE3 path: its own entry loops, the SSE2 kernel.
#define ZEL32_TARGET sse3
#include "vector/arithmetic/add_scaled_entries.h"
