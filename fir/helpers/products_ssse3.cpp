// Packed-spectrum and complex products on the SSSE3 path, which the SSE4.1 and AVX slots run too.
#define ZEL32_TARGET ssse3
#include "fir/helpers/products_entries.h"
