// FIR design on the SSE3 path: the generic code, calling this path's tone
// generator, windows and clearing.
#define ZEL32_TARGET sse3
#include "design/fir/fir_design_entries.h"
