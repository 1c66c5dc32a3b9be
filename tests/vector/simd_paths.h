// Helpers for the element-wise tests: running a case on the SIMD paths
// only (for kernels that path 0 does not have), float bits and specials.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "support/paths.h"
#include "support/bits.h"

namespace zel32::test {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace zel32::test
