// Integer to float on the SSE3 path.
#define ZEL32_TARGET sse3
#include "vector/convert/int_to_float_entries.h"
