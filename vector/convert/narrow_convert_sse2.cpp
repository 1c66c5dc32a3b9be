// Narrow conversions on the SSE2 path: every kernel of the SSE2 path, and
// the seven that every SIMD path shares (double to int32, the half-away
// forms, the int64 shift).
#define ZEL32_TARGET sse2
#include "vector/convert/narrow_convert_kernels.h"
