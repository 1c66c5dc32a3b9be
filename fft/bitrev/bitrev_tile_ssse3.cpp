// The large orders' tile permutation of the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "fft/bitrev/bitrev_tile_simd.h"
