// Complex multiplication on the SSE3 path.
#define ZEL32_TARGET sse3
#include "vector/arithmetic/complex_multiply_entries.h"
