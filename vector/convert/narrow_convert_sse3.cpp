// Narrow conversions on the SSE3 path (also run by the SSSE3, SSE4.1 and
// AVX slots): int8 prefetches the source, and the 16-bit kernels align the
// destination, take blocks of 16 where both arrays are aligned and read
// misaligned sources with lddqu.
#define ZEL32_TARGET sse3
#include "vector/convert/narrow_convert_kernels.h"
