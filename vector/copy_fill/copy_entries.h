// The copy entries of one path, after its copy_bytes_kernel. Byte counts are formed in pointer-sized arithmetic,
// so a large element count cannot wrap to a short copy.
#pragma once

#include <cstddef>

#include "common/args.h"
#include "common/target.h"
#include "vector/copy_fill/copy.h"
#if ZEL32_TARGET_SIMD
#include "vector/copy_fill/copy_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status ZEL32_CALL copy_bytes(const void* src, void* dst, int len) {
    if (Status s = check_vector_pair_args(src, dst, len)) return s;
    copy_bytes_kernel(src, dst, size_t(len));
    return STATUS_OK;
}

Status ZEL32_CALL copy_floats(const float* src, float* dst, int count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    copy_bytes_kernel(src, dst, size_t(count) * 4);
    return STATUS_OK;
}

Status ZEL32_CALL copy_complex(const ComplexFloat* src, ComplexFloat* dst, int count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    copy_bytes_kernel(src, dst, size_t(count) * 8);
    return STATUS_OK;
}

ZEL32_TARGET_END
