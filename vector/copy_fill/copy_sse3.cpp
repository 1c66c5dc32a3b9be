// Byte copy on the SSE3 path.
#define ZEL32_TARGET sse3
#include "vector/copy_fill/copy_entries.h"
