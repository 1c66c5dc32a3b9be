// The complex FFT entries of the SSE3 path.
#define ZEL32_TARGET sse3
#include "fft/fft_entries.h"
