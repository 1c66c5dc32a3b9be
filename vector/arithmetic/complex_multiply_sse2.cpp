// Complex multiplication on the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/arithmetic/complex_multiply_entries.h"
