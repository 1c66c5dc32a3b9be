// FIR state creation on the SSE3 path: the creators call this path's real FFT,
// copying, clearing and allocation.
#define ZEL32_TARGET sse3
#include "fir/state/create_entries.h"
