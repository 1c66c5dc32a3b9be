// The real FFT entries of the SSE3 path.
#define ZEL32_TARGET sse3
#include "fft/real/real_fft_entries.h"
