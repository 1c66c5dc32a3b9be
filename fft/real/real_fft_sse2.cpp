// The real FFT entries of the SSE2 path.
#define ZEL32_TARGET sse2
#include "fft/real/real_fft_entries.h"
