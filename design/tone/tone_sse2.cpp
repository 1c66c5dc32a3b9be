// The tone generator on the SSE2 path.
#define ZEL32_TARGET sse2
#include "design/tone/tone_entries.h"
