// Float to int32 on the SSE3 path (also run by the SSSE3, SSE4.1 and AVX
// slots): the truncating/nearest kernel and the entry.
#include <pmmintrin.h>

#include <cstring>

#include "common/args.h"
#include "vector/convert/float_to_int.h"
#include "vector/convert/float_to_int_shared.h"

namespace zel32 {
namespace sse3 {

#include "vector/convert/float_to_int_simd.h"
#include "vector/convert/float_to_int_entries.h"

}  // namespace sse3
}  // namespace zel32
