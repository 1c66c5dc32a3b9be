// The phase on the SSE2 path, which every later path runs as well.
#define ZEL32_TARGET sse2
#include "vector/elementwise/phase_entries.h"
