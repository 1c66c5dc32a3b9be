// Narrow conversions on the SSSE3 path (also run by the SSE4.1 and AVX
// slots): uint8 prefetches the source.
#define ZEL32_TARGET ssse3
#include "vector/convert/narrow_convert_kernels.h"
