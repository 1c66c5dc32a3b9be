// Integer to float on the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/convert/int_to_float_entries.h"
