// The real FFT entries of the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "fft/real/real_fft_entries.h"
