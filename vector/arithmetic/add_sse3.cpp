// add_floats and add_constant_inplace on the SSE3 path.
#define ZEL32_TARGET sse3
#include "vector/arithmetic/add_entries.h"
