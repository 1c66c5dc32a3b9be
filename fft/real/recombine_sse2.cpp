// The recombination passes of the SSE2 path.
#include <emmintrin.h>

#include <cstdint>

#include "fft/real/recombine.h"

namespace zel32 {
namespace sse2 {

#include "fft/real/recombine_simd.h"

}  // namespace sse2
}  // namespace zel32
