// FIR design on the SSE2 path: the generic code, calling this path's tone
// generator, windows and clearing.
#define ZEL32_TARGET sse2
#include "design/fir/fir_design_entries.h"
