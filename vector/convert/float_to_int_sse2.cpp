// Float to int32 on the SSE2 path: the scale factor and the half-away
// kernel of every SIMD path, and this path's truncating/nearest kernel and
// entry.
#define ZEL32_TARGET sse2
#include "vector/convert/float_to_int_entries.h"
