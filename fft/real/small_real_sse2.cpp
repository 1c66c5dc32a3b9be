// The straight-line real kernels of the SSE2 path, with the 2-point and scaled single-sample kernels of every SIMD path.
#define ZEL32_TARGET sse2
#include "fft/real/small_real_entries.h"
