// The dot products of the SSE3 path: the misaligned operand is read with
// lddqu, which tolerates cache-line splits; also the real-by-complex dot
// product of this path.
#define ZEL32_TARGET sse3
#include "vector/statistics/dot_entries.h"
