// The complex FFT entries of the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "fft/fft_entries.h"
