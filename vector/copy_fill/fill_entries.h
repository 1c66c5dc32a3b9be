// The fill entries of one path, after its kernels. Byte counts are formed in pointer-sized arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/args.h"
#include "common/target.h"
#include "vector/copy_fill/fill.h"
#if ZEL32_TARGET_SIMD
#include "vector/copy_fill/fill_simd.h"
#endif

// Each entry checks its pointer and count first and returns a failing status before any store,
// then runs its own path's kernel.
ZEL32_TARGET_BEGIN

Status ZEL32_CALL set_bytes(int value, void* dst, int len) {
    if (Status s = check_vector_args(dst, len)) return s;
    // Only the low byte counts: 0x1FF fills with 0xFF. The SIMD kernel stores a byte even for
    // length 0, so the check comes first.
    set_bytes_kernel(static_cast<uint8_t>(value & 0xFF), dst, size_t(len));
    return STATUS_OK;
}

Status zero_floats(float* data, int count) {
    if (Status s = check_vector_args(data, count)) return s;
    clear_bytes(data, size_t(count) * 4);
    return STATUS_OK;
}

Status zero_doubles(double* data, int count) {
    if (Status s = check_vector_args(data, count)) return s;
    // Zero bytes read as +0.0; three doubles make a 24-byte clear.
    clear_bytes(data, size_t(count) * 8);
    return STATUS_OK;
}

Status fill_int32(int32_t value, int32_t* data, int count) {
    if (Status s = check_vector_args(data, count)) return s;
    fill_int32_kernel(value, data, count);
    return STATUS_OK;
}

ZEL32_TARGET_END
