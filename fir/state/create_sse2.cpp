// FIR state creation on the SSE2 path: the creators call this path's real FFT,
// copying, clearing and allocation.
#define ZEL32_TARGET sse2
#include "fir/state/create_entries.h"
