// Bit-reversal permutations by a BitrevPairList, for elements of any size,
// in the namespace of the path that runs them (common/target.h names it):
// plain C++, no instruction of any later set; everything has internal
// linkage, so each path's object keeps its own copy.
//
// With H = N/2 an index x = h H + 2k + e (h, e in {0, 1}, k < N/4) goes to
// e H + 2 rev(k) + h: one list entry 4k names the four elements 2k, 2k + 1,
// H + 2k, H + 2k + 1, and a pair of entries (4k, 4r) the eight that change
// places among themselves. The list holds the pairs k < r = rev(k), a 0
// that stands for k = 0, each other self-reversed k, and a closing 0; a
// self-reversed k only exchanges elements 2k + 1 and H + 2k.
//
// An element is moved by a Move type: Value, get(p) and put(p, v) at a byte
// address, and kBytes. Elements are only moved, never interpreted, so every
// bit pattern survives. Include after <cstddef>, <cstdint> and <cstring>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// An element as 32-bit words, moved at any alignment.
template <size_t kWords>
struct WordMove {
    struct Value {
        uint32_t words[kWords];
    };
    static constexpr size_t kBytes = 4 * kWords;
    static Value get(const unsigned char* p) {
        Value v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void put(unsigned char* p, const Value& v) { std::memcpy(p, &v, sizeof v); }
};

// pair(2k, 2r) for every pair of entries, then single(2k) for k = 0 and
// every other self-reversed k.
template <typename Pair, typename Single>
inline void walk_pair_list(const int32_t* table, Pair&& pair, Single&& single) {
    const int32_t* entry = table;
    for (; entry[0] > 0; entry += 2) pair(static_cast<size_t>(entry[0]) / 2, static_cast<size_t>(entry[1]) / 2);
    for (size_t k = 0;; k = static_cast<size_t>(*entry) / 2) {
        single(k);
        if (*++entry <= 0) break;
    }
}

// The eight elements of a pair: 2k, 2k + 1, H + 2k, H + 2k + 1, then the
// same at 2r; element i of the permuted pair comes from element
// kPairFrom[i].
struct PairPlaces {
    size_t at[8];
};

inline PairPlaces pair_places(size_t half, size_t k, size_t r) {
    return {{k, k + 1, half + k, half + k + 1, r, r + 1, half + r, half + r + 1}};
}

constexpr int kPairFrom[8] = {4, 6, 5, 7, 0, 2, 1, 3};

template <typename Move>
inline void swap_elements(unsigned char* data, size_t a, size_t b) {
    const typename Move::Value t = Move::get(data + a * Move::kBytes);
    Move::put(data + a * Move::kBytes, Move::get(data + b * Move::kBytes));
    Move::put(data + b * Move::kBytes, t);
}

// A pair as four swaps.
template <typename Move>
struct SwapPairs {
    void operator()(unsigned char* data, size_t half, size_t k, size_t r) const {
        swap_elements<Move>(data, k, r);
        swap_elements<Move>(data, k + 1, half + r);
        swap_elements<Move>(data, half + k, r + 1);
        swap_elements<Move>(data, half + k + 1, half + r + 1);
    }
};

// A pair as eight loads, then eight stores.
template <typename Move>
struct ExchangePairs {
    void operator()(unsigned char* data, size_t half, size_t k, size_t r) const {
        const PairPlaces p = pair_places(half, k, r);
        typename Move::Value old[8];
        for (int i = 0; i < 8; ++i) old[i] = Move::get(data + p.at[i] * Move::kBytes);
        for (int i = 0; i < 8; ++i) Move::put(data + p.at[i] * Move::kBytes, old[kPairFrom[i]]);
    }
};

// In place; pairs moved by exchange(data, H, 2k, 2r), singles by a swap.
// Below 4 elements the permutation is the identity and the list is not
// read.
template <typename Move, typename Exchange>
void pair_list_inplace(unsigned char* data, size_t n, const int32_t* table, const Exchange& exchange) {
    if (n < 4) return;
    const size_t half = n / 2;
    walk_pair_list(
        table, [&](size_t k, size_t r) { exchange(data, half, k, r); },
        [&](size_t k) { swap_elements<Move>(data, k + 1, half + k); });
}

template <typename Move>
inline void copy_element(const unsigned char* src, size_t from, unsigned char* dst, size_t to) {
    Move::put(dst + to * Move::kBytes, Move::get(src + from * Move::kBytes));
}

// src to dst (apart), every element of dst written once. Below 8 elements
// the list is not read: 1, 2 and 4 elements are placed directly.
template <typename Move>
void pair_list_copy(const unsigned char* src, unsigned char* dst, size_t n, const int32_t* table) {
    if (n < 8) {
        copy_element<Move>(src, 0, dst, 0);
        copy_element<Move>(src, n - 1, dst, n - 1);
        if (n > 2) {
            copy_element<Move>(src, 2, dst, 1);
            copy_element<Move>(src, 1, dst, 2);
        }
        return;
    }
    const size_t half = n / 2;
    walk_pair_list(
        table,
        [&](size_t k, size_t r) {
            const PairPlaces p = pair_places(half, k, r);
            for (int i = 0; i < 8; ++i) copy_element<Move>(src, p.at[kPairFrom[i]], dst, p.at[i]);
        },
        [&](size_t k) {
            copy_element<Move>(src, k, dst, k);
            copy_element<Move>(src, half + k, dst, k + 1);
            copy_element<Move>(src, k + 1, dst, half + k);
            copy_element<Move>(src, half + k + 1, dst, half + k + 1);
        });
}

}  // namespace

ZEL32_TARGET_END
