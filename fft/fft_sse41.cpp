// The complex FFT entries of the SSE4.1 path: the SSSE3 kernels over the
// SSE4.1 path's records.
#define ZEL32_TARGET sse41
#include "fft/fft_entries.h"
