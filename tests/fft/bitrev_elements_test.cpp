// The bit-reversal permutations of 4-, 8- and 16-byte elements on the SIMD
// paths, called directly on each path with the record's own table
// builders: every element at its reversed index (by index reversal), its
// bits unchanged (signalling NaN patterns that any arithmetic would quiet),
// on both sides of each block copy's scatter limit, at 4-, 8- and 16-byte
// alignments; nothing outside the arrays is touched and copies leave their
// source alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "blocked_model.h"
#include "dft_check.h"
#include "fft/bitrev/bitrev_elements.h"
#include "fft/record/tables.h"
#include "fft/tuning.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using Bytes = std::vector<unsigned char>;
using PlacedBytes = test::PlacedArray<unsigned char>;

enum class Scheme { pairs, index };

struct Permutation {
    const char* name;
    size_t bytes;
    Scheme scheme;
    void (*inplace)(void*, int, const int32_t*);
    void (*copy)(const void*, void*, int, const int32_t*);
};

constexpr int kPermutationCount = 13;

#define ZEL32_PERMUTATIONS_OF(path)                                                                 \
    {                                                                                               \
        {"bitrev32_pairs_inplace", 4, Scheme::pairs, path::bitrev32_pairs_inplace, nullptr},         \
            {"bitrev64_pairs_inplace", 8, Scheme::pairs, path::bitrev64_pairs_inplace, nullptr},     \
            {"bitrev32_pairs_copy", 4, Scheme::pairs, nullptr, path::bitrev32_pairs_copy},           \
            {"bitrev64_pairs_copy", 8, Scheme::pairs, nullptr, path::bitrev64_pairs_copy},           \
            {"bitrev32_index_inplace", 4, Scheme::index, path::bitrev32_index_inplace, nullptr},     \
            {"bitrev32_index_copy", 4, Scheme::index, nullptr, path::bitrev32_index_copy},           \
            {"bitrev64_index_inplace", 8, Scheme::index, path::bitrev64_index_inplace, nullptr},     \
            {"bitrev128_index_inplace", 16, Scheme::index, path::bitrev128_index_inplace, nullptr},  \
            {"bitrev64_index_copy", 8, Scheme::index, nullptr, path::bitrev64_index_copy},           \
            {"bitrev128_index_copy", 16, Scheme::index, nullptr, path::bitrev128_index_copy},        \
            {"bitrev128_tile_inplace", 16, Scheme::pairs, path::bitrev128_tile_inplace, nullptr},    \
            {"bitrev32_tile_inplace", 4, Scheme::pairs, path::bitrev32_tile_inplace, nullptr},       \
            {"bitrev64_tile_inplace", 8, Scheme::pairs, path::bitrev64_tile_inplace, nullptr},       \
    }

const Permutation kPermutations[kPathCount][kPermutationCount] = {
    {},
    ZEL32_PERMUTATIONS_OF(sse2),
    ZEL32_PERMUTATIONS_OF(sse3),
    ZEL32_PERMUTATIONS_OF(ssse3),
    ZEL32_PERMUTATIONS_OF(sse41),
    ZEL32_PERMUTATIONS_OF(avx),
};

// The table of a scheme and order as the record's builders write it; null
// below order 2, which no routine reads.
class Table {
public:
    Table(Scheme scheme, int order) : entries_((size_t(1) << (order > 2 ? order - 2 : 0)) + 9) {
        if (order < 2) return;
        if (scheme == Scheme::pairs) build_bitrev_pairs(order, entries_.data());
        else build_bitrev_index(order, entries_.data());
        at_ = entries_.data();
    }
    const int32_t* get() const { return at_; }

private:
    std::vector<int32_t> entries_;
    const int32_t* at_ = nullptr;
};

// Element i: every 32-bit word a signalling NaN whose payload names the
// element and the word.
Bytes elements(size_t n, size_t bytes) {
    Bytes out(n * bytes);
    for (size_t i = 0; i < n; ++i) {
        for (size_t w = 0; w < bytes / 4; ++w) {
            const uint32_t word = ((w % 2) ? 0x7FA00000u : 0xFFA00000u) | uint32_t((i * 4 + w) & 0x1FFFFFu);
            std::memcpy(&out[i * bytes + 4 * w], &word, 4);
        }
    }
    return out;
}

// dst[rev(x)] = src[x], by index reversal.
Bytes reversed(const Bytes& src, size_t bytes, int order) {
    const size_t n = src.size() / bytes;
    Bytes out(src.size());
    for (size_t i = 0; i < n; ++i) std::memcpy(&out[test::model_reverse(i, order) * bytes], &src[i * bytes], bytes);
    return out;
}

// The first element that differs, or -1.
long first_difference(const Bytes& a, const Bytes& b, size_t bytes) {
    for (size_t i = 0; i < a.size(); i += bytes)
        if (std::memcmp(&a[i], &b[i], bytes) != 0) return long(i / bytes);
    return -1;
}

// The orders a routine is checked at: small ones (the list-free sizes, the
// single block of 16, no pairs at orders 2 and 3) up to 4096 elements, one
// larger order, and for a block copy the orders on both sides of its
// scatter limit.
std::vector<int> orders_of(int path, const Permutation& p) {
    std::vector<int> orders;
    for (int order = p.scheme == Scheme::index ? 3 : 0; order <= 12; ++order) orders.push_back(order);
    orders.push_back(15);
    if (p.scheme == Scheme::index && p.copy) {
        const int32_t limit = bitrev_index_scatter_max(kFftTuning[path], int(p.bytes));
        int order = 0;
        while ((int32_t(1) << order) < limit) ++order;
        orders.push_back(order);
        orders.push_back(order + 1);
    }
    return orders;
}

constexpr size_t kOffsets[] = {0, 8, 4};

std::string where(const Permutation& p, int order) { return std::string(p.name) + " order " + std::to_string(order); }

// Every routine, every order, every placement: the reference permutation.
TEST(BitrevElements, PutEveryElementAtItsReversedIndex) {
    test::for_each_simd_path([](int path) {
        for (const Permutation& p : kPermutations[path]) {
            for (int order : orders_of(path, p)) {
                const size_t n = size_t(1) << order;
                const Table table(p.scheme, order);
                const Bytes x = elements(n, p.bytes);
                const Bytes want = reversed(x, p.bytes, order);
                for (size_t src_offset : kOffsets) {
                    if (p.inplace) {
                        SCOPED_TRACE(where(p, order) + " offset " + std::to_string(src_offset));
                        PlacedBytes data(x, src_offset);
                        p.inplace(data.get(), int(n), table.get());
                        EXPECT_EQ(first_difference(data.values(), want, p.bytes), -1);
                        EXPECT_TRUE(data.margins_intact());
                        continue;
                    }
                    for (size_t dst_offset : kOffsets) {
                        SCOPED_TRACE(where(p, order) + " offsets " + std::to_string(src_offset) + ", " +
                                     std::to_string(dst_offset));
                        PlacedBytes src(x, src_offset), dst(x.size(), dst_offset);
                        p.copy(src.get(), dst.get(), int(n), table.get());
                        EXPECT_EQ(first_difference(dst.values(), want, p.bytes), -1);
                        EXPECT_EQ(first_difference(src.values(), x, p.bytes), -1);
                        EXPECT_TRUE(src.margins_intact() && dst.margins_intact());
                    }
                }
            }
        }
    });
}

// The copy of each element size and scheme agrees with every in-place
// routine of the same element size (pair list, tile and block forms), and
// an in-place routine applied twice restores its input.
TEST(BitrevElements, CopiesAndInPlaceFormsAgree) {
    test::for_each_simd_path([](int path) {
        for (const Permutation& copy : kPermutations[path]) {
            if (!copy.copy) continue;
            for (const Permutation& inplace : kPermutations[path]) {
                if (!inplace.inplace || inplace.bytes != copy.bytes) continue;
                for (int order : {3, 4, 6, 9, 12}) {
                    SCOPED_TRACE(where(copy, order) + " against " + inplace.name);
                    const size_t n = size_t(1) << order;
                    const Table copy_table(copy.scheme, order), inplace_table(inplace.scheme, order);
                    const Bytes x = elements(n, copy.bytes);
                    PlacedBytes src(x, 0), dst(x.size(), 8), data(x, 4);
                    copy.copy(src.get(), dst.get(), int(n), copy_table.get());
                    inplace.inplace(data.get(), int(n), inplace_table.get());
                    EXPECT_EQ(first_difference(dst.values(), data.values(), copy.bytes), -1);
                    inplace.inplace(data.get(), int(n), inplace_table.get());
                    EXPECT_EQ(first_difference(data.values(), x, copy.bytes), -1);
                }
            }
        }
    });
}

}  // namespace
}  // namespace zel32
