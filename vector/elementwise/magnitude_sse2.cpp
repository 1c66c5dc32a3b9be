// Magnitudes on the SSE2 path, and the kernels every later path runs from it.
#define ZEL32_TARGET sse2
#include "vector/elementwise/magnitude_entries.h"
