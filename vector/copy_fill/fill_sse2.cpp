// The fill kernels of the SSE2 path.
#define ZEL32_FILL_PATH sse2
#include "vector/copy_fill/fill_simd.h"
