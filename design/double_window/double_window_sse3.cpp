// The double windows on the SSE3 path: the shared Blackman and Bartlett kernels
// and x87 Hamming and Hann kernels.
#define ZEL32_TARGET sse3
#include "design/double_window/double_window_entries.h"
