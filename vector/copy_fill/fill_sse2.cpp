// The fill kernels and entries of the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/copy_fill/fill_entries.h"
