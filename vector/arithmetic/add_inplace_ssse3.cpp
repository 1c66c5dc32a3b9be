// add_floats_inplace and add_complex_inplace on the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "vector/arithmetic/add_inplace_entries.h"
