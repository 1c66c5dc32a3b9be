// The double windows on the SSSE3 path, which the SSE4.1 and AVX slots also
// run: the SSE2 code built for this path.
#define ZEL32_TARGET ssse3
#include "design/double_window/double_window_entries.h"
