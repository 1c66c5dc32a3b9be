// Float to int32 on the SSE3 path (also run by the SSSE3, SSE4.1 and AVX
// slots): the truncating/nearest kernel and the entry.
#define ZEL32_TARGET sse3
#include "vector/convert/float_to_int_entries.h"
