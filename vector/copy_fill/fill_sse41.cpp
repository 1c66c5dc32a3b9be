// The fill kernels and entries of the SSE4.1 path.
#define ZEL32_TARGET sse41
#include "vector/copy_fill/fill_entries.h"
