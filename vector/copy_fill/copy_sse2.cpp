// Byte copy on the SSE2 path.
#define ZEL32_TARGET sse2
#include "vector/copy_fill/copy_entries.h"
