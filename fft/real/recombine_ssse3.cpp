// The recombination passes of the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "fft/real/recombine_simd.h"
