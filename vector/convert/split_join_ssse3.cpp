// The 8-byte split and join movers of the SSSE3 path, also run by the
// SSE4.1 and AVX slots (the other movers and the entries are SSE2's).
#define ZEL32_TARGET ssse3
#include "vector/convert/split_join_f64_simd.h"
