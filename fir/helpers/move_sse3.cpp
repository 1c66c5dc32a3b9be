// Overlapping float moves on the SSE3 path.
#define ZEL32_TARGET sse3
#include "fir/helpers/move_entries.h"
