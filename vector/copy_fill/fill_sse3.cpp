// The fill kernels of the SSE3 path.
#define ZEL32_FILL_PATH sse3
#include "vector/copy_fill/fill_simd.h"
