// add_floats_inplace and add_complex_inplace on the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/arithmetic/add_inplace_entries.h"
