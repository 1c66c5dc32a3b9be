// Helpers for the element-wise tests: running a case on the SIMD paths
// only (for kernels that path 0 does not have), float bits and specials.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "support/paths.h"

namespace zel32::test {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

template <typename Body>
void for_each_simd_path(Body&& body) {
    for_each_path([&](int path) {
        if (path != PATH_GENERIC) body(path);
    });
}

inline uint32_t bits_of(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

inline float float_of(uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

}  // namespace zel32::test
