// The dot products of the SSE2 path: the misaligned operand is assembled
// from 4- or 8-byte loads; also this path's real-by-complex and
// complex-by-complex dot products.
#define ZEL32_TARGET sse2
#include "vector/statistics/dot_entries.h"
