// fir_filter_block on the SSSE3 path, which the SSE4.1 path and the AVX slot run.
#define ZEL32_TARGET ssse3
#include "fir/filter/filter_entries.h"
