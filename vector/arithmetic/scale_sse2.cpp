// Scaling on the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/arithmetic/scale_entries.h"
