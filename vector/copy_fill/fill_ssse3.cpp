// The fill kernels and entries of the SSSE3 path.
#define ZEL32_TARGET ssse3
#include "vector/copy_fill/fill_entries.h"
