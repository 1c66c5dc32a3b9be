// The float and complex windows that paths 3, 4 and 5 share: two-lane
// kernels for Hann and Hamming, block kernels for Blackman.
#define ZEL32_TARGET ssse3
#include "design/window/window_entries.h"
