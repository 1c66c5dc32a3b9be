// The fill kernels and entries of the SSE3 path.
#define ZEL32_TARGET sse3
#include "vector/copy_fill/fill_entries.h"
