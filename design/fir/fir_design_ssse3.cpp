// FIR design on the SSSE3 path (also run by the SSE4.1 and AVX slots): the
// generic code, calling this path's tone generator, windows and clearing.
#define ZEL32_TARGET ssse3
#include "design/fir/fir_design_entries.h"
