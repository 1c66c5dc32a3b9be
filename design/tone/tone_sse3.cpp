// The tone generator on the SSE3 path: the SSE2 code built for this path.
#define ZEL32_TARGET sse3
#include "design/tone/tone_entries.h"
