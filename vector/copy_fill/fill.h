// Byte fill and clear, float and double zeroing, and 32-bit fill.
// Only set_bytes is exported; the rest serve the other subsystems on their
// own path. The SIMD objects also carry fills of 2-, 8- and 16-byte elements.
#pragma once

#include "frame/paths.h"
#include "common/args.h"

namespace zel32 {

#define ZEL32_DECLARE_FILL                                                     \
    void* set_bytes_kernel(uint8_t value, void* dst, size_t len);              \
    void* clear_bytes(void* dst, size_t len);                                  \
    void* fill_int32_kernel(int32_t value, int32_t* dst, int count);           \
    Status ZEL32_CALL set_bytes(int value, void* dst, int len);                \
    Status zero_floats(float* data, int count);                                \
    Status zero_doubles(double* data, int count);                              \
    Status fill_int32(int32_t value, int32_t* data, int count);

#define ZEL32_DECLARE_FILL_WIDE                                                \
    void* fill_int16_kernel(int16_t value, void* dst, int count);              \
    void* fill_int64_kernel(int64_t value, void* dst, int count);              \
    void* fill_int128_kernel(const void* value16, void* dst, int count);

namespace generic { ZEL32_DECLARE_FILL }
// Paths 1 to 5 each run their own copy of one SIMD body (vector/fill_simd.h),
// which also holds the fills no export calls.
namespace sse2 { ZEL32_DECLARE_FILL ZEL32_DECLARE_FILL_WIDE }
namespace sse3 { ZEL32_DECLARE_FILL ZEL32_DECLARE_FILL_WIDE }
namespace ssse3 { ZEL32_DECLARE_FILL ZEL32_DECLARE_FILL_WIDE }
namespace sse41 { ZEL32_DECLARE_FILL ZEL32_DECLARE_FILL_WIDE }
namespace avx { ZEL32_DECLARE_FILL ZEL32_DECLARE_FILL_WIDE }
#undef ZEL32_DECLARE_FILL
#undef ZEL32_DECLARE_FILL_WIDE

}  // namespace zel32
