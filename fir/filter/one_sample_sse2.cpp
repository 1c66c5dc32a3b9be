// The one-sample FIR kernel of the SSE2 path, which every later SIMD slot
// runs as well.
#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

#include "common/lane_helpers.h"
#include "fir/filter/one_sample.h"

namespace zel32 {
namespace sse2 {

#include "fir/filter/one_sample_simd.h"

}  // namespace sse2
}  // namespace zel32
