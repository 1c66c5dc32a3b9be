// Addresses of arrays: the alignment tests and byte views the kernels use.
// Internal linkage, so every object keeps its own copy built for its own
// instruction set.
#pragma once

#include <cstdint>

namespace zel32 {
namespace {

inline uintptr_t address_of(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Whether p is a multiple of N bytes (N a power of two). Always inline: the
// test is one AND and must not change how the kernels around it are built.
template <uintptr_t N>
__attribute__((always_inline)) inline bool is_aligned(const void* p) {
    static_assert(N != 0 && (N & (N - 1)) == 0, "a power of two");
    return (reinterpret_cast<uintptr_t>(p) & (N - 1)) == 0;
}

inline const unsigned char* bytes_of(const void* p) { return static_cast<const unsigned char*>(p); }
inline unsigned char* bytes_of(void* p) { return static_cast<unsigned char*>(p); }

}  // namespace
}  // namespace zel32
