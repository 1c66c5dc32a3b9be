// The sine, bit-reversal and twiddle tables against references of their
// own: long double sines and cosines, and bit reversal done bit by bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <vector>

#include "fft_support.h"
#include "support/fpu.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::float_matches;

// The tests let a table builder write into an Arena and compare the result with references worked
// out here or in the test support code. Most of them check the values, the returned next address
// against next_after, and the canary bytes behind the table. Sine tables come first in the flow of
// data: sine_for picks or builds the one that a twiddle builder then reads. The helpers
// expect_pair_list and expect_blocks4 walk a finished table by its layout, so a change of format
// has to be made in them as well as in the builder.
constexpr uint32_t kNegativeZero = 0x80000000u;

// Bit b of k moves to bit bits - 1 - b, so reversed(1, 5) is 16. Bits of k at or above the width
// are dropped, and a width of 0 gives 0, which the smallest orders rely on.
uint32_t reversed(uint32_t k, int bits) {
    uint32_t r = 0;
    for (int b = 0; b < bits; ++b) r |= ((k >> b) & 1u) << (bits - 1 - b);
    return r;
}

// A table built into a vector of canaries at a chosen byte offset from a
// 64-byte boundary; `room` elements lie between the start and the end.
template <typename T>
struct Arena {
    // Aligning the base costs up to 63 bytes and the offsets used here up to 28 more. The 128
    // spare bytes cover both, so room elements and 64 further ones stay inside the storage.
    explicit Arena(size_t room, size_t offset_bytes = 0) : storage((room + 64) * sizeof(T) + 128) {
        // Four canary bytes read as about 3.4e38 in a float and 2139062143 in an int32_t. No table
        // here holds such a value, so an entry the builder skipped also fails the value checks.
        std::fill(storage.begin(), storage.end(), 0x7F);
        unsigned char* base = storage.data();
        // The outer remainder keeps an aligned base where it is: a remainder of 16 adds 48, a
        // remainder of 0 adds 0 and not 64.
        base += (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64;
        at = reinterpret_cast<T*>(base + offset_bytes);
    }
    // The range is half open and counted in elements from at, but compared byte by byte, so a
    // partly overwritten element is noticed too.
    bool untouched_from(size_t first, size_t last) const {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(at);
        for (size_t i = first * sizeof(T); i < last * sizeof(T); ++i)
            if (p[i] != 0x7F) return false;
        return true;
    }
    // The address a builder should return: the end of its table rounded up to 32 bytes. With
    // offset 4 and 513 floats the end is byte 2056 from the aligned base, and the next table
    // starts at byte 2080.
    void* next_after(size_t elements) const { return align_up_32(at + elements); }
    std::vector<unsigned char> storage;
    // Points into the heap block of storage, so a copied Arena would still refer to the block of
    // the one it was copied from.
    T* at;
};

// --- Sine tables -----------------------------------------------------------

TEST(FftSineTable, FixedTableHoldsTheNearestFloatOfEverySine) {
    // Control word 0x037F selects the 64-bit significand and rounding to nearest on the x87 unit.
    // The long double references need it in force before they are computed.
    test::X87ControlScope precision(0x037F);
    // The table is a quarter wave with both ends included, hence 257 entries: entry k is the sine
    // of k/1024 of a turn, and entry 256 is the sine of a right angle.
    for (int k = 0; k <= 256; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(float_matches(FFT_SINE_TABLE_1024[k], test::turn_sin(k, 1024), false))
            << FFT_SINE_TABLE_1024[k];
    }
    // Compared as bits because -0.0f == 0.0f is true; the first entry must be +0.0.
    EXPECT_EQ(bits_of(FFT_SINE_TABLE_1024[0]), 0u);
    EXPECT_EQ(FFT_SINE_TABLE_1024[256], 1.0f);
    // Entry 128 is an eighth of a turn, and these are the bits of the float nearest to the square
    // root of 1/2.
    EXPECT_EQ(bits_of(FFT_SINE_TABLE_1024[128]), 0x3F3504F3u);
}

// Above order 10 the table comes from double sines (the lower half of the
// quarter wave) and cosines of small angles (the upper half); runtimes may
// differ in a last double bit, which moves a float only across a tie.
TEST(FftSineTable, BuiltTablesHoldTheNearestFloatsUpToTies) {
    test::X87ControlScope precision(0x037F);
    for (int order = 11; order <= 20; ++order) {
        SCOPED_TRACE(order);
        const size_t n = size_t(1) << order, m = n / 4;
        // Offset 4 starts the table off a 32-byte boundary, and the 16 extra floats remain
        // canaries to catch a write past entry m.
        Arena<float> arena(m + 1 + 16, 4);
        void* next = build_sine_table(order, arena.at);
        EXPECT_EQ(next, arena.next_after(m + 1));
        EXPECT_TRUE(arena.untouched_from(m + 1, m + 1 + 16));
        EXPECT_EQ(bits_of(arena.at[0]), 0u);
        EXPECT_EQ(arena.at[m], 1.0f);
        int ties = 0;
        for (size_t i = 0; i <= m; ++i) {
            const long double v = test::turn_sin(i, n);
            // The strict comparison goes first, so only entries that need the tie allowance are
            // counted below.
            if (float_matches(arena.at[i], v, false)) continue;
            ASSERT_TRUE(float_matches(arena.at[i], v, true)) << "entry " << i << ": " << arena.at[i];
            ++ties;
        }
        EXPECT_LE(ties, 2);
    }
}

// --- Bit-reversal tables ---------------------------------------------------

TEST(FftBitrevTables, BelowOrderTwoNothingIsWritten) {
    for (auto build : {build_bitrev_pairs, build_bitrev_index}) {
        for (int order : {0, 1}) {
            Arena<int32_t> arena(8, 4);
            // The destination comes back as it is, without rounding; offset 4 would reveal a
            // rounded address.
            EXPECT_EQ(build(order, arena.at), static_cast<void*>(arena.at));
            EXPECT_TRUE(arena.untouched_from(0, 8));
        }
        // Order 2 has m = 1: entry 0 stands for class 0 and entry 1 is the closing 0, so both
        // formats come out as two zeros.
        Arena<int32_t> arena(8, 4);
        EXPECT_EQ(build(2, arena.at), arena.next_after(2));
        EXPECT_EQ(arena.at[0], 0);
        EXPECT_EQ(arena.at[1], 0);
        EXPECT_TRUE(arena.untouched_from(2, 8));
    }
}

TEST(FftBitrevTables, PairListAndIndexTableOfOrderSix) {
    Arena<int32_t> pairs(17 + 8), index(17 + 8);
    EXPECT_EQ(build_bitrev_pairs(6, pairs.at), pairs.next_after(17));
    EXPECT_EQ(build_bitrev_index(6, index.at), index.next_after(17));
    // Entries are 4k for 4-bit k. The pair 4, 32 is k = 1 with its reversal 8. After the six pairs
    // comes a 0, then the self-reversed 15, 9 and 6 as 60, 36, 24, then the closing 0.
    const std::vector<int32_t> want_pairs = {4, 32, 8, 16, 12, 48, 20, 40, 28, 56, 44, 52, 0, 60, 36, 24, 0};
    // Entries are twice the 4-bit reversal of k: k = 1 reverses to 8 and is stored as 16. The last
    // 0 closes the table and belongs to no k.
    const std::vector<int32_t> want_index = {0, 16, 8, 24, 4, 20, 12, 28, 2, 18, 10, 26, 6, 22, 14, 30, 0};
    EXPECT_EQ(std::vector<int32_t>(pairs.at, pairs.at + 17), want_pairs);
    EXPECT_EQ(std::vector<int32_t>(index.at, index.at + 17), want_index);
    EXPECT_TRUE(pairs.untouched_from(17, 25));
    EXPECT_TRUE(index.untouched_from(17, 25));
}

// Decodes a pair list: every class k of 1 to M-1 appears once, as a pair
// with its reversal or as a self-reversed single, in the places the format gives them.
void expect_pair_list(const int32_t* t, int order, int* pair_count, int* single_count) {
    const uint32_t m = uint32_t(1) << (order - 2);
    std::vector<int> seen(m, 0);
    uint32_t i = 0;
    int pairs = 0, singles = 0;
    uint32_t last_k = 0;
    // Class 0 is not listed, so a 0 can only mean the end of the pairs.
    while (t[i] != 0) {
        const uint32_t k = uint32_t(t[i]) / 4, r = uint32_t(t[i + 1]) / 4;
        ASSERT_EQ(t[i] % 4, 0);
        // Strictly less: a pair is listed from its smaller member, and a self-reversed class may
        // not appear among the pairs.
        ASSERT_LT(k, r);
        ASSERT_GT(k, last_k);  // increasing k
        ASSERT_EQ(r, reversed(k, order - 2));
        ++seen[k];
        ++seen[r];
        last_k = k;
        ++pairs;
        i += 2;
    }
    // Read upward from the 0, the singles come in decreasing k.
    uint32_t previous = m;
    // The first increment steps over the 0 that ended the pairs. The singles must then fill every
    // place up to m - 1, since a stray 0 there fails the check that k is above 0.
    for (++i; i < m; ++i) {
        const uint32_t k = uint32_t(t[i]) / 4;
        ASSERT_EQ(reversed(k, order - 2), k);
        ASSERT_LT(k, previous);
        ASSERT_GT(k, 0u);
        ++seen[k];
        previous = k;
        ++singles;
    }
    EXPECT_EQ(t[m], 0);
    // Class 0 is left out of the count, as neither part of the list names it.
    for (uint32_t k = 1; k < m; ++k) ASSERT_EQ(seen[k], 1) << k;
    *pair_count = pairs;
    *single_count = singles;
}

TEST(FftBitrevTables, PairListsOfEveryOrderHoldEachClassOnce) {
    // Order 3 is the smallest list with a class to place: m = 2, no pairs, and k = 1 as the only
    // single, which gives 0, 4, 0.
    for (int order = 3; order <= 16; ++order) {
        SCOPED_TRACE(order);
        const size_t m = size_t(1) << (order - 2);
        Arena<int32_t> arena(m + 1 + 8, 8);
        EXPECT_EQ(build_bitrev_pairs(order, arena.at), arena.next_after(m + 1));
        EXPECT_TRUE(arena.untouched_from(m + 1, m + 9));
        // Set to 0 here because a failed ASSERT leaves expect_pair_list before it stores the
        // counts.
        int pairs = 0, singles = 0;
        expect_pair_list(arena.at, order, &pairs, &singles);
        if (order == 12) {
            // Of the 1024 ten-bit values 32 are their own reversal. Without 0 that leaves 31
            // singles, and the other 992 values form 496 pairs.
            EXPECT_EQ(pairs, 496);
            EXPECT_EQ(singles, 31);
        }
    }
}

TEST(FftBitrevTables, IndexTablesOfEveryOrder) {
    for (int order = 2; order <= 16; ++order) {
        SCOPED_TRACE(order);
        const uint32_t m = uint32_t(1) << (order - 2);
        Arena<int32_t> arena(m + 1 + 8, 12);
        EXPECT_EQ(build_bitrev_index(order, arena.at), arena.next_after(m + 1));
        EXPECT_TRUE(arena.untouched_from(m + 1, m + 9));
        for (uint32_t k = 0; k < m; ++k) ASSERT_EQ(uint32_t(arena.at[k]), 2 * reversed(k, order - 2)) << k;
        EXPECT_EQ(arena.at[m], 0);
    }
}

TEST(FftBitrevTables, TileTables) {
    const int b = FFT_BITREV_TILE_BITS;
    // The pair list of order 2b has 2^(2b-2) + 1 entries, which is 1025 for b = 6.
    Arena<int32_t> in_tile(1025);
    build_bitrev_pairs(2 * b, in_tile.at);
    for (int order = 12; order <= 20; ++order) {
        SCOPED_TRACE(order);
        // One entry for each value of the order - 2b bits left over: a single tile at order 12,
        // 256 at order 20.
        const uint32_t tiles = uint32_t(1) << (order - 2 * b);
        Arena<int32_t> arena(tiles + 1025 + 8, 4);
        EXPECT_EQ(build_bitrev_tiles(order, b, arena.at), arena.next_after(tiles + 1025));
        EXPECT_TRUE(arena.untouched_from(tiles + 1025, tiles + 1033));
        for (uint32_t k = 0; k < tiles; ++k)
            ASSERT_EQ(uint32_t(arena.at[k]), reversed(k, order - 2 * b) << b) << k;
        // The in-tile pair list follows the tile entries directly, with no alignment gap, and is
        // the same for every order.
        EXPECT_TRUE(std::equal(in_tile.at, in_tile.at + 1025, arena.at + tiles));
        if (order == 14) {
            // Two bits are left at order 14: k = 1 reverses to 2, and 2 << 6 is 128.
            EXPECT_EQ(std::vector<int32_t>(arena.at, arena.at + 4), (std::vector<int32_t>{0, 128, 64, 192}));
        }
    }
}

// --- Twiddle tables --------------------------------------------------------

// The sine table a record of this order reads, with its order.
struct Sine {
    std::vector<float> built;
    // Either the fixed table or an address inside built. Moving a vector keeps its buffer, so
    // returning a Sine by value leaves this valid, whereas a copy would point into the source's
    // buffer.
    const float* table;
    int order;
};

Sine sine_for(int order) {
    Sine s;
    if (order <= FFT_SINE_TABLE_1024_ORDER) {
        s.table = FFT_SINE_TABLE_1024;
        // The order of the table, not of the transform. The builders receive both, since a smaller
        // transform has to step through a larger table.
        s.order = FFT_SINE_TABLE_1024_ORDER;
    } else {
        // The 8 floats beyond the quarter wave make up for the alignment below. The vector must
        // not be resized afterwards, or table would be left pointing at freed memory.
        s.built.resize((size_t(1) << order) / 4 + 1 + 8);
        float* at = reinterpret_cast<float*>(align_up_32(s.built.data()));  // at most 7 floats on
        build_sine_table(order, at);
        s.table = at;
        s.order = order;
    }
    return s;
}

// Values above order 10 rest on a built sine table, so a tie may fall
// either way there.
void expect_cos(float got, uint64_t m, uint64_t length, bool ties) {
    // A failed ASSERT leaves only this helper, so the caller's loop still goes on to the next
    // entry.
    ASSERT_TRUE(float_matches(got, test::turn_cos(m, length), ties)) << "cos " << m << "/" << length << ": " << got;
}
void expect_minus_sin(float got, uint64_t m, uint64_t length, bool ties) {
    ASSERT_TRUE(float_matches(got, -test::turn_sin(m, length), ties))
        << "-sin " << m << "/" << length << ": " << got;
}

TEST(FftTwiddleTriples, EveryEntryFromTheSineTable) {
    test::X87ControlScope precision(0x037F);
    for (int order = 6; order <= 14; ++order) {
        SCOPED_TRACE(order);
        const Sine sine = sine_for(order);
        // The entry i = n/4 is included, so order 6 has 17 entries, or 102 floats.
        const size_t n = size_t(1) << order, entries = n / 4 + 1;
        Arena<float> arena(6 * entries + 16, 4);
        EXPECT_EQ(build_twiddle_triples(order, sine.table, sine.order, arena.at), arena.next_after(6 * entries));
        EXPECT_TRUE(arena.untouched_from(6 * entries, 6 * entries + 16));
        const bool ties = order > FFT_SINE_TABLE_1024_ORDER;
        for (size_t i = 0; i < entries; ++i) {
            // Entry i holds (cos, -sin) for the powers i, 2i and 3i. The third reaches 3n/4, so
            // the builder has to fold the quarter wave into the later quadrants with the right
            // signs.
            for (int p = 1; p <= 3; ++p) {
                expect_cos(arena.at[6 * i + 2 * (p - 1)], p * i, n, ties);
                expect_minus_sin(arena.at[6 * i + 2 * (p - 1) + 1], p * i, n, ties);
            }
        }
        // The negated reads flip the sign bit: -0.0 where a negated entry is 0.
        const float* e0 = arena.at;
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(e0[2 * p], 1.0f);
            EXPECT_EQ(bits_of(e0[2 * p + 1]), kNegativeZero);
        }
        const float* quarter = arena.at + 6 * (n / 4);
        // At i = n/4 the three powers are a quarter, a half and three quarters of a turn: (0, -1),
        // (-1, -0.0) and (-0.0, 1). Comparing bits pins the sign of each zero.
        const uint32_t want_quarter[6] = {0u, bits_of(-1.0f), bits_of(-1.0f), kNegativeZero, kNegativeZero,
                                          bits_of(1.0f)};
        for (int j = 0; j < 6; ++j) EXPECT_EQ(bits_of(quarter[j]), want_quarter[j]) << j;
    }
}

TEST(FftTwiddleTriples, OrderSixEntryOne) {
    Arena<float> arena(6 * 17);
    build_twiddle_triples(6, FFT_SINE_TABLE_1024, 10, arena.at);
    const float want[6] = {0.99518472f, -0.098017141f, 0.98078525f, -0.19509032f, 0.95694035f, -0.29028466f};
    // EXPECT_FLOAT_EQ allows 4 units in the last place, which leaves room for the rounded decimal
    // literals.
    for (int j = 0; j < 6; ++j) EXPECT_FLOAT_EQ(arena.at[6 + j], want[j]) << j;
    // Every 16th entry of the order-10 table: W64^1 reads s[16].
    EXPECT_EQ(bits_of(arena.at[6 + 1]), bits_of(-FFT_SINE_TABLE_1024[16]));
}

// The sections of TwiddleBlocks4: span (log2) and first float.
struct Section {
    int span_order;  // radix-4 span, or the order itself for the radix-2 section
    bool radix2;
    size_t first;
};

// Gives the sections in storage order. The flag matters for odd orders only; even orders use spans
// 16, 64, 256 and so on either way.
std::vector<Section> sections(int order, bool odd_radix2_last) {
    const size_t n = size_t(1) << order;
    std::vector<Section> out;
    const bool odd = order & 1;
    if (odd && !odd_radix2_last) {
        // A radix-4 section of span S takes 3S/2 floats, three powers of S/4 complex values. Spans
        // 32, 128 and 512 therefore start at 0, 48 and 240, which is (S - 32) / 2.
        for (int s = 5; s <= order; s += 2) out.push_back({s, false, ((size_t(1) << s) - 32) / 2});
    } else {
        for (int s = 4; s <= (odd ? order - 1 : order); s += 2) out.push_back({s, false, ((size_t(1) << s) - 16) / 2});
        // The radix-2 section starts where the next radix-4 span, 2n, would have started: (2n -
        // 16) / 2 = n - 8, or 120 for order 7.
        if (odd) out.push_back({order, true, n - 8});
    }
    return out;
}

void expect_blocks4(const float* t, int order, bool odd_radix2_last, bool ties) {
    for (const Section& s : sections(order, odd_radix2_last)) {
        const size_t span = size_t(1) << s.span_order;
        const float* b = t + s.first;
        if (s.radix2) {
            for (size_t k = 0; k < span / 2; ++k) {
                // Blocks of 8 floats, four cosines and then four negated sines. k = 5 is lane 1 of
                // block 1, at floats 9 and 13.
                expect_cos(b[8 * (k / 4) + k % 4], k, span, ties);
                expect_minus_sin(b[8 * (k / 4) + 4 + k % 4], k, span, ties);
            }
        } else {
            for (size_t k = 0; k < span / 4; ++k) {
                for (int p = 1; p <= 3; ++p) {
                    // Blocks of 24 floats for four values of k, with 8 floats for each power. k =
                    // 5 and p = 2 give the cosine at 24 + 8 + 1 = 33 and the negated sine at 37.
                    expect_cos(b[24 * (k / 4) + 8 * (p - 1) + k % 4], p * k, span, ties);
                    expect_minus_sin(b[24 * (k / 4) + 8 * (p - 1) + 4 + k % 4], p * k, span, ties);
                }
            }
        }
    }
}

TEST(FftTwiddleBlocks4, SectionsOfOrderSeven) {
    // SSE3 and later: spans 16 and 64, then the radix-2 section; the SSE2
    // path: spans 32 and 128.
    const std::vector<Section> later = sections(7, true);
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[0].first, 0u);
    EXPECT_EQ(later[1].first, 24u);
    EXPECT_EQ(later[2].first, 120u);
    // 24 floats for span 16, 96 for span 64 and 128 for the radix-2 section.
    EXPECT_EQ(test::blocks4_length(7, true), 248u);
    const std::vector<Section> sse2 = sections(7, false);
    ASSERT_EQ(sse2.size(), 2u);
    EXPECT_EQ(sse2[0].first, 0u);
    EXPECT_EQ(sse2[1].first, 48u);
    // 48 floats for span 32 and 192 for span 128.
    EXPECT_EQ(test::blocks4_length(7, false), 240u);
    EXPECT_FALSE(test::fft_tuning(PATH_SSE2).ODD_RADIX2_LAST);
    for (int path = PATH_SSE3; path < kPathCount; ++path) EXPECT_TRUE(test::fft_tuning(path).ODD_RADIX2_LAST);

    test::X87ControlScope precision(0x037F);
    Arena<float> a(256 + 16), b(256 + 16);
    build_twiddle_blocks4(7, FFT_SINE_TABLE_1024, 10, true, a.at);
    build_twiddle_blocks4(7, FFT_SINE_TABLE_1024, 10, false, b.at);
    // Span 16 block 0, lane 1: cos(2*pi/16); span 64 starts with its k = 0
    // lanes: cos 0 = 1, -sin 0 = +0.
    expect_cos(a.at[1], 1, 16, false);
    EXPECT_EQ(a.at[24], 1.0f);
    EXPECT_EQ(bits_of(a.at[28]), 0u);
    expect_cos(a.at[120 + 1], 1, 128, false);
    expect_minus_sin(a.at[120 + 8 + 4 + 1], 5, 128, false);
    expect_cos(b.at[1], 1, 32, false);
    expect_cos(b.at[48 + 2], 2, 128, false);
}

TEST(FftTwiddleBlocks4, EveryOrderAndSectionLayout) {
    test::X87ControlScope precision(0x037F);
    for (bool radix2_last : {false, true}) {
        for (int order = 4; order <= 14; ++order) {
            SCOPED_TRACE(testing::Message() << "order " << order << (radix2_last ? " radix-2 last" : " radix-4 only"));
            const Sine sine = sine_for(std::max(order, 6));
            // The builder advances by 2n floats but fills only length of them: at order 7, 248 or
            // 240 of 256.
            const size_t n = size_t(1) << order, room = 2 * n, length = test::blocks4_length(order, radix2_last);
            Arena<float> arena(room + 16, 8);
            EXPECT_EQ(build_twiddle_blocks4(order, sine.table, sine.order, radix2_last, arena.at),
                      arena.next_after(room));
            // Starting at length and not at room also proves that the unused tail of the reserved
            // space is left alone.
            EXPECT_TRUE(arena.untouched_from(length, room + 16));
            expect_blocks4(arena.at, order, radix2_last, order > FFT_SINE_TABLE_1024_ORDER);
            // A negation is 0 - x: no -0.0 anywhere.
            for (size_t i = 0; i < length; ++i) ASSERT_NE(bits_of(arena.at[i]), kNegativeZero) << i;
        }
    }
}

TEST(FftTwiddleBlocks4, EightPointsOrFewerWriteNothing) {
    // The smallest section has span 16, so these orders have nothing to store and the destination
    // is returned without rounding.
    for (int order = 0; order <= 3; ++order) {
        Arena<float> arena(64, 4);
        EXPECT_EQ(build_twiddle_blocks4(order, FFT_SINE_TABLE_1024, 10, true, arena.at), static_cast<void*>(arena.at));
        EXPECT_TRUE(arena.untouched_from(0, 64));
    }
}

// Each path's twiddle builder writes the format of its row.
TEST(FftTwiddleTables, EachPathBuildsItsFormat) {
    for (int order = 6; order <= 9; ++order) {
        for (int path = 0; path < kPathCount; ++path) {
            SCOPED_TRACE(testing::Message() << "order " << order << " path " << test::path_name(path));
            const FftTuning& t = test::fft_tuning(path);
            const size_t n = size_t(1) << order, room = 2 * n;
            Arena<float> got(room + 16), want(room + 16);
            void* next = test::kFftRecord[path].twiddles(order, FFT_SINE_TABLE_1024, 10, got.at);
            // The two formats reserve different amounts: at order 6 the triples take 102 floats,
            // the blocks 128.
            EXPECT_EQ(next, got.next_after(t.TWIDDLE_FORMAT == kTwiddleTriples ? 6 * (n / 4 + 1) : room));
            if (t.TWIDDLE_FORMAT == kTwiddleTriples) {
                build_twiddle_triples(order, FFT_SINE_TABLE_1024, 10, want.at);
                EXPECT_EQ(path, PATH_GENERIC);
            } else {
                build_twiddle_blocks4(order, FFT_SINE_TABLE_1024, 10, t.ODD_RADIX2_LAST, want.at);
            }
            // Both arenas begin with the same canaries, so comparing the whole room also covers
            // the places neither builder writes, and bytes tell -0.0 from +0.0.
            EXPECT_EQ(std::memcmp(got.at, want.at, (room + 16) * sizeof(float)), 0);
        }
    }
}

// The next address is a multiple of 32 whatever the destination's alignment.
TEST(FftTables, NextAddressesAreMultiplesOf32) {
    // Steps of 4 keep the destination aligned for its element type while covering each such
    // position within 32 bytes.
    for (size_t offset = 0; offset < 32; offset += 4) {
        SCOPED_TRACE(offset);
        Arena<int32_t> ints(2048 + 64, offset);
        Arena<float> floats(4096 + 64, offset);
        const auto aligned = [](void* p) { return reinterpret_cast<uintptr_t>(p) % 32 == 0; };
        // The calls reuse the same two buffers and overwrite one another, as only the returned
        // address matters here.
        EXPECT_TRUE(aligned(build_bitrev_pairs(9, ints.at)));
        EXPECT_TRUE(aligned(build_bitrev_index(9, ints.at)));
        EXPECT_TRUE(aligned(build_twiddle_triples(8, FFT_SINE_TABLE_1024, 10, floats.at)));
        EXPECT_TRUE(aligned(build_twiddle_blocks4(8, FFT_SINE_TABLE_1024, 10, true, floats.at)));
        EXPECT_TRUE(aligned(build_sine_table(11, floats.at)));
    }
}

TEST(FftTables, ZeroBytesChecksAndClearsOnEveryPath) {
    test::for_each_path([](int path) {
        const auto zero = test::kFftRecord[path].zero;
        std::vector<unsigned char> block(200, 0xAB);
        EXPECT_EQ(zero(nullptr, 84), STATUS_NULL_POINTER);
        // A null pointer is reported ahead of a bad size when both are wrong.
        EXPECT_EQ(zero(nullptr, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(zero(block.data(), 0), STATUS_BAD_SIZE);
        EXPECT_EQ(zero(block.data(), -1), STATUS_BAD_SIZE);
        // The refused calls must not have written anything.
        EXPECT_EQ(block, std::vector<unsigned char>(200, 0xAB));
        // An odd start and a length that is no multiple of 16 make the routine handle both ragged
        // ends: bytes 3 to 152 are cleared, while 2 and 153 keep their value.
        EXPECT_EQ(zero(block.data() + 3, 150), STATUS_OK);
        for (size_t i = 0; i < block.size(); ++i)
            ASSERT_EQ(block[i], (i >= 3 && i < 153) ? 0 : 0xAB) << i;
    });
}

}  // namespace
}  // namespace zel32
