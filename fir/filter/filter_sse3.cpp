// fir_filter_block on the SSE3 path.
#define ZEL32_TARGET sse3
#include "fir/filter/filter_entries.h"
