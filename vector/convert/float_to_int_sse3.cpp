// Float to int32, SSE3 (also SSSE3, SSE4.1 and the AVX slot): the
// truncating/nearest kernel reads a source that is 8- but not 16-byte
// aligned with unaligned loads and any other misaligned one with lddqu.
#include <pmmintrin.h>

#include <cstring>

#include "common/args.h"
#include "vector/convert/float_to_int.h"
#include "vector/convert/float_to_int_simd.h"

namespace zel32 {
namespace sse3 {

#define ZEL32_LDDQU_LOADS 1
#include "vector/convert/float_to_int_kernel.h"
#undef ZEL32_LDDQU_LOADS

}  // namespace sse3
}  // namespace zel32
