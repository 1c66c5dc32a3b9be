// Addresses of arrays: the alignment tests and byte views the kernels use.
// Internal linkage, so every object keeps its own copy built for its own
// instruction set.
#pragma once

#include <cstdint>

namespace zel32 {
namespace {

inline uintptr_t address_of(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Whether p is a multiple of n bytes (n a power of two).
inline bool is_aligned(const void* p, uintptr_t n) { return (reinterpret_cast<uintptr_t>(p) & (n - 1)) == 0; }

inline const unsigned char* bytes_of(const void* p) { return static_cast<const unsigned char*>(p); }
inline unsigned char* bytes_of(void* p) { return static_cast<unsigned char*>(p); }

}  // namespace
}  // namespace zel32
