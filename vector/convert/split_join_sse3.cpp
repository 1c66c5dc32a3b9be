// The 8-byte split and join movers of the SSE3 path (the other movers and
// the entries are SSE2's).
#define ZEL32_TARGET sse3
#include "vector/convert/split_join_f64_simd.h"
