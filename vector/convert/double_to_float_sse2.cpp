// Double to float on the SSE2 path: the saturating kernel and entry of
// every SIMD path.
#define ZEL32_TARGET sse2
#include "vector/convert/double_to_float_entries.h"
