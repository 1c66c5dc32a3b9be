// The complex FIR kernels of the SSE2 path, which every later SIMD slot
// runs as well.
#define ZEL32_TARGET sse2
#include "fir/complex/complex_fir_simd.h"
