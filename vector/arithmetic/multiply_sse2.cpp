// multiply_floats_inplace on the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/arithmetic/multiply_entries.h"
