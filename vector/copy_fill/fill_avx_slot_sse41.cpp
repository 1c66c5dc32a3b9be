// The fill kernels and entries of the AVX slot, built with the SSE4.1
// flags (vector/copy_fill/fill.h says why).
#define ZEL32_TARGET avx
#include "vector/copy_fill/fill_entries.h"
