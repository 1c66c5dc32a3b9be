// The complex split and join entries of one path, after its movers (the
// SIMD body's, or the generic ones of split_join.cpp):
//   extract_real_parts_kernel(src, dst, count)
//   split_complex_kernel(src, re, im, count)       both parts
//   join_complex_kernel(re, im, dst, count)
//   join_real_zero_kernel(re, dst, count)          imaginary parts +0.0
//   join_zero_imag_kernel(im, dst, count)          real parts +0.0
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/convert/split_join.h"
#if ZEL32_TARGET_SIMD
#include "vector/convert/split_join_simd.h"
#endif

ZEL32_TARGET_BEGIN

namespace {

// src, re, im (STATUS_NULL_POINTER), then the count.
inline Status check_split_args(const void* src, const void* re, const void* im, int count) {
    if (src == nullptr || re == nullptr || im == nullptr) return STATUS_NULL_POINTER;
    if (count < 1) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

// dst, then the count, then re and im both absent (STATUS_NULL_POINTER).
inline Status check_join_args(const void* re, const void* im, const void* dst, int count) {
    if (dst == nullptr) return STATUS_NULL_POINTER;
    if (count < 1) return STATUS_BAD_SIZE;
    if (re == nullptr && im == nullptr) return STATUS_NULL_POINTER;
    return STATUS_OK;
}

}  // namespace

Status ZEL32_CALL extract_real_parts(const ComplexFloat* src, float* dst, int count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    extract_real_parts_kernel(src, dst, count);
    return STATUS_OK;
}

Status ZEL32_CALL split_complex(const ComplexFloat* src, float* re, float* im, int count) {
    if (Status s = check_split_args(src, re, im, count)) return s;
    split_complex_kernel(src, re, im, count);
    return STATUS_OK;
}

// An absent part becomes +0.0 in every element.
Status ZEL32_CALL join_complex(const float* re, const float* im, ComplexFloat* dst, int count) {
    if (Status s = check_join_args(re, im, dst, count)) return s;
    if (re == nullptr) {
        join_zero_imag_kernel(im, dst, count);
    } else if (im == nullptr) {
        join_real_zero_kernel(re, dst, count);
    } else {
        join_complex_kernel(re, im, dst, count);
    }
    return STATUS_OK;
}

ZEL32_TARGET_END
