// add_floats and add_constant_inplace on the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/arithmetic/add_entries.h"
