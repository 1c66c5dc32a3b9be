// Complex split and join on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/convert/split_join.h"

#include <cstring>

#include "common/args.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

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

enum class Part { real, imaginary };

// Moves the words src[2k + part] to dst[k] for k in [from, to).
inline void extract_range(const ComplexFloat* src, float* dst, size_t from, size_t to, Part part) {
    const size_t offset = part == Part::real ? 0 : 1;
    for (size_t k = from; k < to; ++k) put(dst, k, word(src, 2 * k + offset));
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

void extract_real_parts_kernel(const ComplexFloat* src, float* dst, int count) {
    const size_t n = size_t(count), blocks = n & ~size_t(7);
    for (size_t k = 0; k < blocks; k += 8) extract_range(src, dst, k, k + 8, Part::real);
    extract_range(src, dst, blocks, n, Part::real);
}

// The real and then the imaginary parts of the whole blocks of 4, then
// those of the rest.
void split_complex_kernel(const ComplexFloat* src, float* re, float* im, int count) {
    const size_t n = size_t(count), blocks = n & ~size_t(3);
    extract_range(src, re, 0, blocks, Part::real);
    extract_range(src, im, 0, blocks, Part::imaginary);
    extract_range(src, re, blocks, n, Part::real);
    extract_range(src, im, blocks, n, Part::imaginary);
}

void join_complex_kernel(const float* re, const float* im, ComplexFloat* dst, int count) {
    join_words(re, im, dst, size_t(count));
}
void join_real_zero_kernel(const float* re, ComplexFloat* dst, int count) {
    join_words(re, nullptr, dst, size_t(count));
}
void join_zero_imag_kernel(const float* im, ComplexFloat* dst, int count) {
    join_words(nullptr, im, dst, size_t(count));
}

}  // namespace

ZEL32_TARGET_END

#include "vector/convert/split_join_entries.h"
