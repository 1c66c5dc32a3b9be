// fir_filter_block on the SSE2 path.
#define ZEL32_TARGET sse2
#include "fir/filter/filter_entries.h"
