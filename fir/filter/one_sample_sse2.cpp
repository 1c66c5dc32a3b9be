// The one-sample FIR kernel of the SSE2 path, which every later SIMD slot
// runs as well.
#define ZEL32_TARGET sse2
#include "fir/filter/one_sample_simd.h"
