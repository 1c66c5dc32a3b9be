// The direct-form vector kernel of one SIMD path (common/target.h names it):
// direct_kernel_sse2.cpp and direct_kernel_ssse3.cpp build it.
//
// Table form (every call on the SSE2 path): after a head that brings dst to
// a 16-byte boundary, passes of up to four taps sweep all outputs; the first
// pass stores the sum of its products, every later one adds its sum to dst,
// so dst holds the running sum rounded after each pass. A pass takes 16
// outputs a step when it has 1 or 2 taps and 8 when it has 3 or 4, then at
// most one step of 8 and one of 4, then single outputs. The windows of a
// step are shifted views of the aligned source blocks around them (shuffles
// on SSE2, byte alignment from SSSE3 on) wherever those blocks lie inside
// src[0..count+T-2], and unaligned loads otherwise, so no load reaches
// outside the source. The SSE2 form also accepts a dst that is not even
// 4-byte aligned (unaligned stores); from SSSE3 on such a dst is served by
// the one-output form throughout.
//
// Copies form (from SSSE3 on, FIR_TAPS_COPIES): after a head that brings src
// to a 16-byte boundary, groups of four outputs multiply each aligned source
// block by the matching block of all four copies, so every load is aligned;
// the last 4 + count % 4 outputs go one at a time, which keeps the groups'
// reads (up to the copy length past their window) inside the source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "common/address.h"
#include "common/element_access.h"
#include "common/target.h"
#include "fir/filter/direct_kernel.h"
#include "fir/filter/lanes_simd.h"

ZEL32_TARGET_BEGIN

namespace {

// Calls f(std::integral_constant<int, v>) for Lo <= v <= Hi.
template <int Lo, int Hi, typename F>
inline void with_constant(int v, F&& f) {
    if constexpr (Lo == Hi) {
        f(std::integral_constant<int, Lo>{});
    } else {
        if (v == Lo) f(std::integral_constant<int, Lo>{});
        else with_constant<Lo + 1, Hi>(v, f);
    }
}

// The four floats K floats into the pair of aligned blocks (a, b):
// a[K..3] followed by b[0..K-1].
template <int K>
inline __m128 join_blocks(__m128 a, __m128 b) {
    static_assert(K >= 1 && K <= 3, "a shift within one block");
#if defined(__SSSE3__)
    return _mm_castsi128_ps(_mm_alignr_epi8(_mm_castps_si128(b), _mm_castps_si128(a), 4 * K));
#else
    if constexpr (K == 2) {
        return _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 3, 2));
    } else {
        const __m128 edge = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 3, 3));  // a3 a3 b0 b0
        if constexpr (K == 1) return _mm_shuffle_ps(a, edge, _MM_SHUFFLE(2, 0, 2, 1));
        else return _mm_shuffle_ps(edge, b, _MM_SHUFFLE(2, 1, 2, 0));
    }
#endif
}

// The windows of one step: at<F>() is the four source floats from the
// step's first window start plus F.
struct UnalignedWindows {
    const float* start;
    template <int F>
    __m128 at() const {
        return _mm_loadu_ps(start + F);
    }
};

// The same windows from the aligned blocks around them; the step's first
// window starts S floats past the aligned block at base.
template <int S>
struct BlockWindows {
    const float* base;
    template <int F>
    __m128 at() const {
        constexpr int f = F + S, block = f / 4, shift = f % 4;
        if constexpr (shift == 0) return _mm_load_ps(base + 4 * block);
        else return join_blocks<shift>(_mm_load_ps(base + 4 * block), _mm_load_ps(base + 4 * block + 4));
    }
    // Floats from base that the blocks for windows starting at 0..last
    // cover.
    static constexpr int span(int last) { return 4 * ((last + S) / 4 + ((last + S) % 4 != 0 ? 2 : 1)); }
};

// Tap i of a pass is the broadcast entry at quad - 4i.
template <int NT, int F, typename W>
inline __m128 pass_products(const W& w, const float* quad) {
    const __m128 p0 = _mm_mul_ps(_mm_load_ps(quad), w.template at<F>());
    if constexpr (NT == 1) {
        return p0;
    } else {
        const __m128 p1 = _mm_mul_ps(_mm_load_ps(quad - 4), w.template at<F + 1>());
        if constexpr (NT == 2) {
            return _mm_add_ps(p0, p1);
        } else {
            const __m128 p2 = _mm_mul_ps(_mm_load_ps(quad - 8), w.template at<F + 2>());
            if constexpr (NT == 3) {
                return _mm_add_ps(_mm_add_ps(p0, p1), p2);
            } else {
                const __m128 p3 = _mm_mul_ps(_mm_load_ps(quad - 12), w.template at<F + 3>());
                return _mm_add_ps(_mm_add_ps(p0, p1), _mm_add_ps(p2, p3));
            }
        }
    }
}

// The same sum for one output, with the pass's window at s.
template <int NT>
inline float pass_products_one(const float* quad, const float* s) {
    const float p0 = quad[0] * load<float>(s);
    if constexpr (NT == 1) {
        return p0;
    } else {
        const float p1 = quad[-4] * load<float>(s + 1);
        if constexpr (NT == 2) {
            return p0 + p1;
        } else {
            const float p2 = quad[-8] * load<float>(s + 2);
            if constexpr (NT == 3) return (p0 + p1) + p2;
            else return (p0 + p1) + (p2 + quad[-12] * load<float>(s + 3));
        }
    }
}

template <bool Aligned>
inline __m128 load_out(const float* p) {
    if constexpr (Aligned) return _mm_load_ps(p);
    else return _mm_loadu_ps(p);
}

template <bool Aligned>
inline void store_out(float* p, __m128 v) {
    if constexpr (Aligned) _mm_store_ps(p, v);
    else _mm_storeu_ps(p, v);
}

// Every sum of the step is formed before the first store, so the loads of
// the blocks may be shared between its windows.
template <int NT, bool First, bool AlignedDst, typename W, size_t... G>
inline void pass_step(const W& w, const float* quad, float* d, std::index_sequence<G...>) {
    const __m128 sums[] = {pass_products<NT, 4 * int(G)>(w, quad)...};
    if constexpr (First) {
        (store_out<AlignedDst>(d + 4 * G, sums[G]), ...);
    } else {
        (store_out<AlignedDst>(d + 4 * G, _mm_add_ps(load_out<AlignedDst>(d + 4 * G), sums[G])), ...);
    }
}

// One pass of taps o..o+NT-1 over n outputs. src is the window start of
// output 0 with limit readable floats from it; S is src's float offset in
// its 16-byte block, or -1 when src is not 4-byte aligned.
template <int NT, bool First, bool AlignedDst, int S>
void table_pass(const float* quad, const float* src, int limit, int o, float* dst, int n) {
    constexpr int kStep = NT <= 2 ? 16 : 8;
    int j = 0;
    auto step = [&](auto groups) {
        constexpr int G = decltype(groups)::value;
        const int at = o + j;
        if constexpr (S >= 0) {
            constexpr int kSpan = BlockWindows<S>::span(4 * (G - 1) + NT - 1);
            if (at >= S && at - S + kSpan <= limit) {
                pass_step<NT, First, AlignedDst>(BlockWindows<S>{src + (at - S)}, quad, dst + j,
                                                 std::make_index_sequence<G>{});
                return;
            }
        }
        pass_step<NT, First, AlignedDst>(UnalignedWindows{src + at}, quad, dst + j, std::make_index_sequence<G>{});
    };
    for (; n - j >= kStep; j += kStep) step(std::integral_constant<int, kStep / 4>{});
    if (kStep == 16 && n - j >= 8) {
        step(std::integral_constant<int, 2>{});
        j += 8;
    }
    if (n - j >= 4) {
        step(std::integral_constant<int, 1>{});
        j += 4;
    }
    for (; j < n; ++j) {
        const float sum = pass_products_one<NT>(quad, src + o + j);
        store<float>(dst + j, First ? sum : load<float>(dst + j) + sum);
    }
}

// Every pass over the n outputs at dst.
template <int S, bool AlignedDst>
void table_passes(const float* table, const float* src, float* dst, int n, int taps) {
    const int limit = n + taps - 1;
    for (int o = 0; o < taps; o += 4) {
        const float* quad = table + 4 * (taps - 1 - o);
        with_constant<1, 4>(taps - o < 4 ? taps - o : 4, [&](auto nt) {
            constexpr int NT = decltype(nt)::value;
            if (o == 0) table_pass<NT, true, AlignedDst, S>(quad, src, limit, o, dst, n);
            else table_pass<NT, false, AlignedDst, S>(quad, src, limit, o, dst, n);
        });
    }
}

// One output as a sequential sum from the table.
inline void table_one(const float* table, const float* src, float* dst, int taps) {
    float sum = 0.0f;
    for (int k = 0; k < taps; ++k) sum += table[4 * (taps - 1 - k)] * load<float>(src + k);
    store<float>(dst, sum);
}

// The source's float offset in its 16-byte block, or -1 when it is not
// 4-byte aligned.
inline int source_offset(const float* src) {
    const uintptr_t a = address_of(src);
    return (a & 3) != 0 ? -1 : int((a >> 2) & 3);
}

template <bool AlignedDst>
void table_passes_any(const float* table, const float* src, float* dst, int n, int taps) {
    with_constant<-1, 3>(source_offset(src), [&](auto s) {
        table_passes<decltype(s)::value, AlignedDst>(table, src, dst, n, taps);
    });
}

#if !defined(__SSSE3__)
// A dst that is not 4-byte aligned never reaches a 16-byte boundary: up to
// four taps in the one pass with unaligned stores; more taps in groups of
// four outputs that keep their running sum in a register (the same
// roundings as the passes), then the last count % 4 outputs one by one.
void table_unaligned_dst(const float* table, const float* src, float* dst, int count, int taps) {
    if (taps <= 4) {
        table_passes_any<false>(table, src, dst, count, taps);
        return;
    }
    const int grouped = count & ~3;
    for (int j = 0; j < grouped; j += 4) {
        const UnalignedWindows w{src + j};
        __m128 sum = pass_products<4, 0>(w, table + 4 * (taps - 1));
        int o = 4;
        for (; taps - o >= 4; o += 4)
            sum = _mm_add_ps(sum, pass_products<4, 0>(UnalignedWindows{src + j + o}, table + 4 * (taps - 1 - o)));
        if (o < taps) {
            const UnalignedWindows rest{src + j + o};
            const float* quad = table + 4 * (taps - 1 - o);
            with_constant<1, 3>(taps - o, [&](auto nt) {
                sum = _mm_add_ps(sum, pass_products<decltype(nt)::value, 0>(rest, quad));
            });
        }
        _mm_storeu_ps(dst + j, sum);
    }
    for (int j = grouped; j < count; ++j) table_one(table, src + j, dst + j, taps);
}
#endif

void table_form(const float* table, const float* src, float* dst, int count, int taps) {
    if ((address_of(dst) & 3) != 0) {
#if defined(__SSSE3__)
        for (int j = 0; j < count; ++j) table_one(table, src + j, dst + j, taps);
#else
        table_unaligned_dst(table, src, dst, count, taps);
#endif
        return;
    }
    for (; (address_of(dst) & 15) != 0; ++src, ++dst, --count) {
        if (count == 0) return;
        table_one(table, src, dst, taps);
    }
    if (count > 0) table_passes_any<true>(table, src, dst, count, taps);
}

#if defined(__SSSE3__)
// One copies pass of 4G positions over the grouped outputs [0, n): copy c
// starts at copies + c * length, the source at src, both aligned.
template <bool First>
inline void copies_store(float* dst, const CopySums& r) {
    const __m128 sums = combine_lanes(r.a0, r.a1, r.a2, r.a3);
    _mm_storeu_ps(dst, First ? sums : _mm_add_ps(_mm_loadu_ps(dst), sums));
}

// Two groups at a time while eight grouped outputs remain (the same sums,
// their additions interleaved), then one.
template <int G, bool First>
void copies_pass(const float* copies, int length, const float* src, float* dst, int n) {
    int b = 0;
    for (; n - b >= 8; b += 8) {
        CopySums x, y;
        copy_block_sums2<G>(copies, length, src + b, x, y);
        copies_store<First>(dst + b, x);
        copies_store<First>(dst + b + 4, y);
    }
    for (; b < n; b += 4) {
        const CopySums r = copy_block_sums<G>(copies, length, src + b);
        const __m128 sums = combine_lanes(r.a0, r.a1, r.a2, r.a3);
        _mm_storeu_ps(dst + b, First ? sums : _mm_add_ps(_mm_loadu_ps(dst + b), sums));
    }
}

template <bool First>
void copies_pass_of(int groups, const float* copies, int length, const float* src, float* dst, int n) {
    with_constant<1, FIR_COPIES_CHUNK / 4>(groups, [&](auto g) {
        copies_pass<decltype(g)::value, First>(copies, length, src, dst, n);
    });
}

// One output as a sequential sum from copy 0.
inline void copies_one(const float* copy0, const float* src, float* dst, int taps) {
    float sum = 0.0f;
    for (int k = 0; k < taps; ++k) sum += copy0[k] * load<float>(src + k);
    store<float>(dst, sum);
}

// Copy 3 reaches position T+2, so T+3 positions in all: up to 65 taps in
// one pass of the whole copy length; more in a first pass of
// FIR_COPIES_CHUNK positions, full adding passes while at least 65
// positions remain, and a last adding pass of the rest.
void copies_form(const float* copies, const float* src, float* dst, int count, int taps) {
    for (; (address_of(src) & 15) != 0; ++src, ++dst, --count) {
        if (count == 0) return;
        copies_one(copies, src, dst, taps);
    }
    int single_from = 0;
    if (count >= 8) {
        const int length = (taps + 6) & ~3;
        const int grouped = (count & ~3) - 4;
        if (taps <= FIR_COPIES_CHUNK - 3) {
            copies_pass_of<true>(length / 4, copies, length, src, dst, grouped);
        } else {
            copies_pass_of<true>(FIR_COPIES_CHUNK / 4, copies, length, src, dst, grouped);
            int at = FIR_COPIES_CHUNK;
            int rest = taps - (FIR_COPIES_CHUNK - 3);
            for (; rest >= FIR_COPIES_CHUNK - 3; rest -= FIR_COPIES_CHUNK, at += FIR_COPIES_CHUNK) {
                copies_pass_of<false>(FIR_COPIES_CHUNK / 4, copies + at, length, src + at, dst, grouped);
            }
            if (rest > 0) copies_pass_of<false>((rest + 3) / 4, copies + at, length, src + at, dst, grouped);
        }
        single_from = grouped;
    }
    for (int j = single_from; j < count; ++j) copies_one(copies, src + j, dst + j, taps);
}
#endif

}  // namespace

void fir_direct_kernel(const float* layout, const float* src, float* dst, int32_t count, int32_t taps,
                       int32_t layout_kind) {
#if defined(__SSSE3__)
    if (layout_kind == FIR_TAPS_COPIES) {
        copies_form(layout, src, dst, count, taps);
        return;
    }
#else
    (void)layout_kind;
#endif
    table_form(layout, src, dst, count, taps);
}

ZEL32_TARGET_END
