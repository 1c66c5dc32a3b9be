// The fill kernels of the AVX slot: the same SSE4.1-level code, built apart.
#define ZEL32_FILL_PATH avx
#include "vector/copy_fill/fill_simd.h"
