// The recombination passes of the SSE3 path.
#include <emmintrin.h>

#include <cstdint>

#include "fft/real/recombine.h"

namespace zel32 {
namespace sse3 {

#include "fft/real/recombine_simd.h"

}  // namespace sse3
}  // namespace zel32
