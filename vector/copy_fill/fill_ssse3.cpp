// The fill kernels of the SSSE3 path.
#define ZEL32_FILL_PATH ssse3
#include "vector/copy_fill/fill_simd.h"
