// Byte copy on the SSSE3 path (also run by the SSE4.1 and AVX slots).
#define ZEL32_TARGET ssse3
#include "vector/copy_fill/copy_entries.h"
