// The double windows on the SSE2 path.
#define ZEL32_TARGET sse2
#include "design/double_window/double_window_entries.h"
