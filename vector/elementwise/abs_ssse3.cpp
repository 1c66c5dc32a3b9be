// The integer absolute values of the SSSE3 path (pabsw, pabsd); its float
// and double code is the SSE3 code.
#define ZEL32_TARGET ssse3
#include "vector/elementwise/abs_simd.h"
