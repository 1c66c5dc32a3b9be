// add_scaled_inplace on the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "vector/arithmetic/add_scaled_entries.h"
