// The float and complex windows of the SSE3 path: block kernels for every
// window.
#define ZEL32_TARGET sse3
#include "design/window/window_entries.h"
