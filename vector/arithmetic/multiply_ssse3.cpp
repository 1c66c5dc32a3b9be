// multiply_floats_inplace on the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "vector/arithmetic/multiply_entries.h"
