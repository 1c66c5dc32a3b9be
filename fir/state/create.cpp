// FIR state creation on the generic path: the creators call this path's real FFT,
// copying, clearing and allocation.
#define ZEL32_TARGET generic
#include "fir/state/create_entries.h"
