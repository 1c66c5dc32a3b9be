// Packed-spectrum and complex products on the SSE3 path.
#define ZEL32_TARGET sse3
#include "fir/helpers/products_entries.h"
