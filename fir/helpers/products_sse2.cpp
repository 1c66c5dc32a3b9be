// Packed-spectrum and complex products on the SSE2 path.
#define ZEL32_TARGET sse2
#include "fir/helpers/products_entries.h"
