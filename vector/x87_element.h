// For the generic files of the reductions only.
#pragma once

#include <cstring>

namespace zel32 {
namespace generic {

// An element onto the x87 unit, read through memcpy so the source need not
// be 4-byte aligned.
static inline long double x87_element(const float* p) {
    float x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

}  // namespace generic
}  // namespace zel32
