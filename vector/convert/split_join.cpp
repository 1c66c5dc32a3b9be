#include "vector/convert/split_join.h"

#include <cstring>

#include "common/args.h"

namespace zel32 {

Status check_split_args(const void* src, const void* re, const void* im, int count) {
    if (src == nullptr || re == nullptr || im == nullptr) return STATUS_NULL_POINTER;
    if (count < 1) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

Status check_join_args(const void* re, const void* im, const void* dst, int count) {
    if (dst == nullptr) return STATUS_NULL_POINTER;
    if (count < 1) return STATUS_BAD_SIZE;
    if (re == nullptr && im == nullptr) return STATUS_NULL_POINTER;
    return STATUS_OK;
}

namespace generic {

namespace {

// Floats move as 32-bit words, so NaN payloads and signalling NaNs arrive
// untouched whatever the compiler would do with a float load.
inline uint32_t word(const void* base, size_t index) {
    uint32_t w;
    std::memcpy(&w, static_cast<const unsigned char*>(base) + 4 * index, 4);
    return w;
}
inline void put(void* base, size_t index, uint32_t w) {
    std::memcpy(static_cast<unsigned char*>(base) + 4 * index, &w, 4);
}

// Moves the words src[2k + part] to dst[k] for k in [from, to).
inline void extract_range(const ComplexFloat* src, float* dst, size_t from, size_t to, int part) {
    for (size_t k = from; k < to; ++k) put(dst, k, word(src, 2 * k + part));
}

// Joins re[k] and im[k] for k in [0, n); a null source gives +0.0.
void join_words(const float* re, const float* im, ComplexFloat* dst, size_t n) {
    auto one = [&](size_t k) {
        put(dst, 2 * k, re != nullptr ? word(re, k) : 0u);
        put(dst, 2 * k + 1, im != nullptr ? word(im, k) : 0u);
    };
    const size_t blocks = n & ~size_t(3);
    for (size_t k = 0; k < blocks; k += 4) {
        one(k), one(k + 1), one(k + 2), one(k + 3);
    }
    for (size_t k = blocks; k < n; ++k) one(k);
}

}  // namespace

Status ZEL32_CALL extract_real_parts(const ComplexFloat* src, float* dst, int count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    const size_t n = size_t(count), blocks = n & ~size_t(7);
    for (size_t k = 0; k < blocks; k += 8) extract_range(src, dst, k, k + 8, 0);
    extract_range(src, dst, blocks, n, 0);
    return STATUS_OK;
}

Status ZEL32_CALL split_complex(const ComplexFloat* src, float* re, float* im, int count) {
    if (Status s = check_split_args(src, re, im, count)) return s;
    const size_t n = size_t(count), blocks = n & ~size_t(3);
    extract_range(src, re, 0, blocks, 0);
    extract_range(src, im, 0, blocks, 1);
    extract_range(src, re, blocks, n, 0);
    extract_range(src, im, blocks, n, 1);
    return STATUS_OK;
}

Status ZEL32_CALL join_complex(const float* re, const float* im, ComplexFloat* dst, int count) {
    if (Status s = check_join_args(re, im, dst, count)) return s;
    join_words(re, im, dst, size_t(count));
    return STATUS_OK;
}

}  // namespace generic

}  // namespace zel32
