// The bit patterns of floats and doubles, for tests that compare results
// bit for bit (NaN payloads, signed zeros); the float specials; test data
// as bit patterns.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zel32::test {

inline uint32_t bits_of(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline uint64_t bits_of(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline float float_of(uint32_t b) {
    float x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

inline double double_of(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// Equal bit for bit, or both NaN: which NaN an operation passes on is not
// part of its result.
template <typename T>
bool same_result(T expected, T actual) {
    if (std::isnan(expected)) return std::isnan(actual);
    return bits_of(expected) == bits_of(actual);
}

// Float bit patterns that a mover must not touch or a conversion must treat
// specially, then a deterministic spread of everything else.
inline uint32_t pattern_word(size_t i) {
    static const uint32_t special[] = {
        0x7f800001u, 0xff800001u, 0x7fbfffffu, 0x7fc00000u, 0xffc12345u, 0x7fffffffu, 0xffffffffu,
        0x00000001u, 0x807fffffu, 0x80000000u, 0x00000000u, 0x7f800000u, 0xff800000u, 0x3f800000u,
    };
    constexpr size_t kSpecial = sizeof special / sizeof special[0];
    if (i < kSpecial) return special[i];
    uint64_t x = (i + 1) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    return uint32_t(x >> 32);
}

// Position-dependent bytes, so a block copied from or to the wrong place
// shows; different seeds give unrelated patterns.
inline void fill_pattern(unsigned char* p, size_t n, uint32_t seed) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t x = uint32_t(i) * 2654435761u + seed;
        x ^= x >> 15;
        p[i] = static_cast<unsigned char>(x ^ (x >> 8));
    }
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kDoubleInf = std::numeric_limits<double>::infinity();
constexpr double kDoubleNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace zel32::test
