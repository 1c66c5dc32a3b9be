// The tone generator on the SSSE3 path, which the SSE4.1 and AVX slots also run.
#define ZEL32_TARGET ssse3
#include "design/tone/tone_entries.h"
