// The recombination passes of the SSSE3 path.
#include <emmintrin.h>

#include <cstdint>

#include "fft/real/recombine.h"

namespace zel32 {
namespace ssse3 {

#include "fft/real/recombine_simd.h"

}  // namespace ssse3
}  // namespace zel32
