// The dot product of the SSSE3 path, which the SSE4.1 and AVX slots run:
// the misaligned operand is realigned in registers with palignr from
// aligned loads of the blocks around it.
#define ZEL32_TARGET ssse3
#include "vector/statistics/dot_entries.h"
