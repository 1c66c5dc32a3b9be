// Overlapping float moves on the SSSE3 path, which the SSE4.1 and AVX slots run too.
#define ZEL32_TARGET ssse3
#include "fir/helpers/move_entries.h"
