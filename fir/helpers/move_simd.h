// move_bytes_kernel of one SIMD path (common/target.h names it; the path's
// row picks the shape by FIR_MOVE_FORM).
//
// Direction: ascending when src lies above dst, descending when below,
// nothing when they are equal. Every step loads all the bytes it moves
// before it stores any of them, so each step is correct for any overlap in
// the chosen direction. No non-temporal stores: the runs are delay lines,
// read again at once.
//
// Descending steps take the bytes just below the current ends; the
// functions below keep (s, d) at the start and n the bytes still to move, so
// the ends are s + n and d + n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/address.h"
#include "common/target.h"
#include "fir/fir_target.h"
#include "fir/helpers/move.h"

ZEL32_TARGET_BEGIN

namespace {

inline __m128i load8(const unsigned char* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void store8(unsigned char* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

// W bytes from s to d, all loads first: 1, 2 and 4 bytes as integers, 8 as
// one 8-byte move, 16 and 32 as two and four 8-byte moves.
template <size_t W>
inline void move_piece(const unsigned char* s, unsigned char* d) {
    if constexpr (W == 1) {
        *d = *s;
    } else if constexpr (W == 2 || W == 4) {
        using Word = std::conditional_t<W == 2, uint16_t, uint32_t>;
        Word v;
        std::memcpy(&v, s, W);
        std::memcpy(d, &v, W);
    } else {
        static_assert(W == 8 || W == 16 || W == 32, "pieces of 1 to 32 bytes");
        __m128i v[W / 8];
        for (size_t i = 0; i < W / 8; ++i) v[i] = load8(s + 8 * i);
        for (size_t i = 0; i < W / 8; ++i) store8(d + 8 * i, v[i]);
    }
}

// The next W bytes upward, or the last W bytes downward.
template <size_t W>
inline void up(const unsigned char*& s, unsigned char*& d, size_t& n) {
    move_piece<W>(s, d);
    s += W;
    d += W;
    n -= W;
}
template <size_t W>
inline void down(const unsigned char* s, unsigned char* d, size_t& n) {
    n -= W;
    move_piece<W>(s + n, d + n);
}

// How the 16-byte halves of a 32-byte pass are read from the source: one
// aligned load, two 8-byte loads, or four 4-byte loads.
enum class SourceLoad { aligned, by8, by4 };

inline SourceLoad source_load(const void* s) {
    const uintptr_t a = address_of(s);
    if ((a & 15) == 0) return SourceLoad::aligned;
    if ((a & 7) == 4) return SourceLoad::by4;
    return SourceLoad::by8;
}

template <SourceLoad L>
inline __m128i load_half(const unsigned char* p) {
    if constexpr (L == SourceLoad::aligned) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    } else if constexpr (L == SourceLoad::by8) {
        return _mm_unpacklo_epi64(load8(p), load8(p + 8));
    } else {
        int32_t w[4];
        std::memcpy(w, p, 16);
        const __m128i lo = _mm_unpacklo_epi32(_mm_cvtsi32_si128(w[0]), _mm_cvtsi32_si128(w[1]));
        const __m128i hi = _mm_unpacklo_epi32(_mm_cvtsi32_si128(w[2]), _mm_cvtsi32_si128(w[3]));
        return _mm_unpacklo_epi64(lo, hi);
    }
}

// 32-byte passes into a 16-byte-aligned destination: upward from the
// starts, or downward from the ends, while at least 32 bytes remain.
template <SourceLoad L>
inline void passes_up(const unsigned char*& s, unsigned char*& d, size_t& n) {
    for (; n >= 32; s += 32, d += 32, n -= 32) {
        const __m128i a = load_half<L>(s), b = load_half<L>(s + 16);
        _mm_store_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + 16), b);
    }
}
template <SourceLoad L>
inline void passes_down(const unsigned char* s, unsigned char* d, size_t& n) {
    while (n >= 32) {
        n -= 32;
        const __m128i a = load_half<L>(s + n), b = load_half<L>(s + n + 16);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + n), a);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + n + 16), b);
    }
}

// The loads follow the source's alignment where the passes begin: its start
// upward, its end downward (the same modulo 16).
inline void aligned_passes_up(const unsigned char*& s, unsigned char*& d, size_t& n) {
    switch (source_load(s)) {
    case SourceLoad::aligned: passes_up<SourceLoad::aligned>(s, d, n); break;
    case SourceLoad::by8: passes_up<SourceLoad::by8>(s, d, n); break;
    case SourceLoad::by4: passes_up<SourceLoad::by4>(s, d, n); break;
    }
}
inline void aligned_passes_down(const unsigned char* s, unsigned char* d, size_t& n) {
    switch (source_load(s + n)) {
    case SourceLoad::aligned: passes_down<SourceLoad::aligned>(s, d, n); break;
    case SourceLoad::by8: passes_down<SourceLoad::by8>(s, d, n); break;
    case SourceLoad::by4: passes_down<SourceLoad::by4>(s, d, n); break;
    }
}

// Form A. Below 64 bytes, and for the rest after the passes: 32, 16, 8 and
// 4 bytes as they fit, then single bytes. From 64 bytes on the destination
// (its start upward, its end downward) is first brought to a 16-byte
// boundary by 8, 4 and single bytes.
inline void form_a_rest_up(const unsigned char*& s, unsigned char*& d, size_t& n) {
    if (n >= 32) up<32>(s, d, n);
    if (n >= 16) up<16>(s, d, n);
    if (n >= 8) up<8>(s, d, n);
    if (n >= 4) up<4>(s, d, n);
    while (n > 0) up<1>(s, d, n);
}
inline void form_a_rest_down(const unsigned char* s, unsigned char* d, size_t& n) {
    if (n >= 32) down<32>(s, d, n);
    if (n >= 16) down<16>(s, d, n);
    if (n >= 8) down<8>(s, d, n);
    if (n >= 4) down<4>(s, d, n);
    while (n > 0) down<1>(s, d, n);
}

inline void form_a_up(const unsigned char* s, unsigned char* d, size_t n) {
    if (n >= 64) {
        size_t missing = (16 - (address_of(d) & 15)) & 15;
        if (missing >= 8) {
            up<8>(s, d, n);
            missing -= 8;
        }
        if (missing >= 4) {
            up<4>(s, d, n);
            missing -= 4;
        }
        for (; missing > 0; --missing) up<1>(s, d, n);
        aligned_passes_up(s, d, n);
    }
    form_a_rest_up(s, d, n);
}

inline void form_a_down(const unsigned char* s, unsigned char* d, size_t n) {
    if (n >= 64) {
        size_t over = address_of(d + n) & 15;
        if (over >= 8) {
            down<8>(s, d, n);
            over -= 8;
        }
        if (over >= 4) {
            down<4>(s, d, n);
            over -= 4;
        }
        for (; over > 0; --over) down<1>(s, d, n);
        aligned_passes_down(s, d, n);
    }
    form_a_rest_down(s, d, n);
}

// Form B: by the bits of the length. Upward the large pieces come first,
// downward the small ones (each from the current end).
inline void bits_up(const unsigned char*& s, unsigned char*& d, size_t& n) {
    if (n & 32) up<32>(s, d, n);
    if (n & 16) up<16>(s, d, n);
    if (n & 8) up<8>(s, d, n);
    if (n & 4) up<4>(s, d, n);
    if (n & 2) up<2>(s, d, n);
    if (n & 1) up<1>(s, d, n);
}
inline void low_bits_down(const unsigned char* s, unsigned char* d, size_t& n) {
    if (n & 1) down<1>(s, d, n);
    if (n & 2) down<2>(s, d, n);
    if (n & 4) down<4>(s, d, n);
    if (n & 8) down<8>(s, d, n);
    if (n & 16) down<16>(s, d, n);
    if (n & 32) down<32>(s, d, n);
}
inline void high_bits_down(const unsigned char* s, unsigned char* d, size_t& n) {
    if (n & 16) down<16>(s, d, n);
    if (n & 8) down<8>(s, d, n);
    if (n & 4) down<4>(s, d, n);
    if (n & 2) down<2>(s, d, n);
    if (n & 1) down<1>(s, d, n);
}

// 64 bytes as four aligned 16-byte blocks, all loads first.
inline void move64_aligned(const unsigned char* s, unsigned char* d) {
    __m128i v[4];
    for (int i = 0; i < 4; ++i) v[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(s + 16 * i));
    for (int i = 0; i < 4; ++i) _mm_store_si128(reinterpret_cast<__m128i*>(d + 16 * i), v[i]);
}

inline void form_b_up(const unsigned char* s, unsigned char* d, size_t n) {
    if (n >= 64 && ((address_of(s) | address_of(d)) & 15) == 0) {
        for (; n >= 64; s += 64, d += 64, n -= 64) move64_aligned(s, d);
    } else if (n >= 64) {
        if (address_of(d) & 1) up<1>(s, d, n);
        if (address_of(d) & 2) up<2>(s, d, n);
        if (address_of(d) & 4) up<4>(s, d, n);
        if (address_of(d) & 8) up<8>(s, d, n);
        aligned_passes_up(s, d, n);
    }
    bits_up(s, d, n);
}

inline void form_b_down(const unsigned char* s, unsigned char* d, size_t n) {
    if (n < 64) {
        low_bits_down(s, d, n);
    } else if (((address_of(s) | address_of(d)) & 15) == 0) {
        // The low bits first leave a multiple of 64 whose ends are aligned.
        low_bits_down(s, d, n);
        while (n > 0) {
            n -= 64;
            move64_aligned(s + n, d + n);
        }
    } else {
        if (address_of(d + n) & 1) down<1>(s, d, n);
        if (address_of(d + n) & 2) down<2>(s, d, n);
        if (address_of(d + n) & 4) down<4>(s, d, n);
        if (address_of(d + n) & 8) down<8>(s, d, n);
        aligned_passes_down(s, d, n);
        high_bits_down(s, d, n);
    }
}

}  // namespace

static_assert(kTuning.FIR_MOVE_FORM != FirMoveForm::none, "every SIMD path has a move form");

void move_bytes_kernel(const void* src, void* dst, size_t nbytes) {
    const unsigned char* s = static_cast<const unsigned char*>(src);
    unsigned char* d = static_cast<unsigned char*>(dst);
    const bool upward = address_of(s) > address_of(d);
    if (address_of(s) == address_of(d)) return;
    if constexpr (kTuning.FIR_MOVE_FORM == FirMoveForm::length_bits) {
        if (upward) form_b_up(s, d, nbytes); else form_b_down(s, d, nbytes);
    } else {
        if (upward) form_a_up(s, d, nbytes); else form_a_down(s, d, nbytes);
    }
}

ZEL32_TARGET_END
