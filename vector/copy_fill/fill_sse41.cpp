// The fill kernels of the SSE4.1 path.
#define ZEL32_FILL_PATH sse41
#include "vector/copy_fill/fill_simd.h"
