// The float and complex windows of the SSE2 path: two-lane kernels for Hann
// and Hamming, block kernels for Blackman.
#define ZEL32_TARGET sse2
#include "design/window/window_entries.h"
