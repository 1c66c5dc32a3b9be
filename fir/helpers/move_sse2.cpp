// Overlapping float moves on the SSE2 path.
#define ZEL32_TARGET sse2
#include "fir/helpers/move_entries.h"
