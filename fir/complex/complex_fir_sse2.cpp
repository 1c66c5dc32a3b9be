// The complex FIR kernels of the SSE2 path, which every later SIMD slot
// runs as well.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/lane_helpers.h"
#include "fir/complex/complex_fir.h"

namespace zel32 {
namespace sse2 {

#include "fir/complex/complex_fir_simd.h"

}  // namespace sse2
}  // namespace zel32
