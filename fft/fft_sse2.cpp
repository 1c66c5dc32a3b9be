// The complex FFT entries of the SSE2 path.
#define ZEL32_TARGET sse2
#include "fft/fft_entries.h"
