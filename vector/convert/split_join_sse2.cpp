// Complex split and join on the SSE2 path: the entries and movers of every
// SIMD path, and this path's 8-byte movers. Only moves and shuffles touch
// the data, so every bit pattern arrives unchanged.
#define ZEL32_TARGET sse2
#include "vector/convert/split_join_entries.h"
