// The fill kernels of the SSSE3 path.
#define ZEL32_FILL_PATH ssse3
#include "vector/fill_simd.h"
