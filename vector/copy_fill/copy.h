// Byte copy: copy_bytes (by bytes), copy_floats (4-byte elements),
// copy_complex (8-byte elements), all over one kernel per path.
#pragma once

#include "frame/paths.h"
#include "common/args.h"

namespace zel32 {

// Observation point for tests: when set, a SIMD kernel that takes its
// non-temporal branch calls it once with the length it streams. The library
// only reads it; it stays null in use.
extern void (*g_copy_stream_probe)(size_t len);

#define ZEL32_DECLARE_COPY                                                          \
    void* copy_bytes_kernel(const void* src, void* dst, size_t len);                 \
    Status ZEL32_CALL copy_bytes(const void* src, void* dst, int len);              \
    Status ZEL32_CALL copy_floats(const float* src, float* dst, int count);         \
    Status ZEL32_CALL copy_complex(const ComplexFloat* src, ComplexFloat* dst, int count);

namespace generic { ZEL32_DECLARE_COPY }
namespace sse2 { ZEL32_DECLARE_COPY }
namespace sse3 { ZEL32_DECLARE_COPY }
namespace ssse3 { ZEL32_DECLARE_COPY }
#undef ZEL32_DECLARE_COPY

// Paths 4 and 5 run the SSSE3 code.
namespace sse41 { using ssse3::copy_bytes_kernel; using ssse3::copy_bytes; using ssse3::copy_floats; using ssse3::copy_complex; }
namespace avx { using ssse3::copy_bytes_kernel; using ssse3::copy_bytes; using ssse3::copy_floats; using ssse3::copy_complex; }

}  // namespace zel32
