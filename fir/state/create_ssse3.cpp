// FIR state creation on the SSSE3 path, which the SSE4.1 and AVX slots run too: the creators call this path's real FFT,
// copying, clearing and allocation.
#define ZEL32_TARGET ssse3
#include "fir/state/create_entries.h"
