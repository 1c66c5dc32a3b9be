// Complex multiplication on the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "vector/arithmetic/complex_multiply_entries.h"
