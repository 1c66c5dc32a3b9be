// add_scaled_inplace on the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/arithmetic/add_scaled_entries.h"
