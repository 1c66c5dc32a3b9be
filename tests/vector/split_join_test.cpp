/*
 * Checks routines that split interleaved pairs into separate arrays and join them back, comparing
 * the written bytes with expectations built by plain memcpy loops. Exported routines are taken
 * from test::table() and run on each path that for_each_path supplies; the kernels without an
 * export come from kMovers, also indexed by path but run through for_each_simd_path. In the
 * movement tests one source area serves two readings: as n pairs for splitting, and as two
 * consecutive arrays of n items for joining. The expectation then goes to expect_written with a
 * callback that runs the routine at the given destination.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "convert_test_support.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "vector/convert/split_join.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace {

using test::Area;
using test::expect_written;

// The counts fall on and beside multiples of 4, 8 and 16, so whole blocks and tails of different
// lengths both occur: 1001 is 62 blocks of 16 and 9 over.
const size_t kCounts[] = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 23, 31, 33, 40, 64, 65, 1001};

// Words first_word, first_word + stride, ... of the area from offset on.
std::vector<unsigned char> words_of(Area& a, size_t offset, size_t words, size_t stride, size_t first_word) {
    std::vector<unsigned char> out(4 * words);
    // Word k lies at byte offset + 4 * (stride * k + first_word): with stride 2 and first_word 1,
    // word 3 comes from offset + 28. Copying bytes keeps NaN patterns unchanged and needs no
    // alignment.
    for (size_t k = 0; k < words; ++k) std::memcpy(&out[4 * k], a.at(offset + 4 * (stride * k + first_word)), 4);
    return out;
}

TEST(SplitJoin, ArgumentChecksInOrderWriteNothing) {
    test::for_each_path([](int path) {
        Area a(256);
        ComplexFloat* c = a.at<ComplexFloat>(0);
        float* f = a.at<float>(128);
        float* g = a.at<float>(192);
        a.fill_words(0, 16, 0);  // the sources; the outputs keep the canary
        const auto& t = test::table();
        // A null pointer is reported before a bad count: with both wrong, as here, the answer is
        // STATUS_NULL_POINTER.
        EXPECT_EQ(t.extract_real_parts[path](nullptr, f, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(t.extract_real_parts[path](c, nullptr, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(t.extract_real_parts[path](c, f, 0), STATUS_BAD_SIZE);
        EXPECT_EQ(t.extract_real_parts[path](c, f, -1), STATUS_BAD_SIZE);
        EXPECT_EQ(t.split_complex[path](nullptr, f, g, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(t.split_complex[path](c, nullptr, g, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(t.split_complex[path](c, f, nullptr, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(t.split_complex[path](c, f, g, 0), STATUS_BAD_SIZE);
        EXPECT_EQ(t.split_complex[path](c, f, g, INT32_MIN), STATUS_BAD_SIZE);
        // join: dst, then the count, and only then both sources missing.
        EXPECT_EQ(t.join_complex[path](nullptr, nullptr, nullptr, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(t.join_complex[path](f, g, nullptr, 1), STATUS_NULL_POINTER);
        EXPECT_EQ(t.join_complex[path](nullptr, nullptr, c, 0), STATUS_BAD_SIZE);
        EXPECT_EQ(t.join_complex[path](f, g, c, -1), STATUS_BAD_SIZE);
        EXPECT_EQ(t.join_complex[path](nullptr, nullptr, c, 1), STATUS_NULL_POINTER);
        // The filled sources take 16 words, bytes 0 to 63; f at 128 and g at 192 lie beyond them
        // and must still hold the canary.
        EXPECT_TRUE(a.untouched_outside(0, 64));
    });
}

// Every float pattern, NaN payloads and signalling NaNs included, moves bit
// for bit at every count and alignment of the arrays.
TEST(SplitJoin, ExportsMoveEveryBitPattern) {
    // Offsets 1 and 2 are not multiples of 4, so stepping by whole floats from them never arrives
    // at a multiple of 16.
    const size_t dst_offsets[] = {0, 4, 8, 12, 1, 2};
    const size_t src_offsets[] = {0, 4, 8, 12, 2};
    test::for_each_path([&](int path) {
        const auto& t = test::table();
        for (size_t n : kCounts) {
            for (size_t so : src_offsets) {
                // The n complex values take 8 * n bytes, or 2 * n words; the 64 spare bytes cover
                // the source offset of at most 12.
                Area src(8 * n + 64);
                src.fill_words(so, 2 * n, n + so);
                const auto re = words_of(src, so, n, 2, 0), im = words_of(src, so, n, 2, 1);
                const ComplexFloat* c = src.at<ComplexFloat>(so);
                const float* rp = src.at<float>(so);  // re and im for the joins: the two halves
                // For n = 3 the second half starts 12 bytes after the first, so the two join
                // sources can differ in alignment within one call.
                const float* ip = src.at<float>(so + 4 * n);
                std::vector<unsigned char> join_re(8 * n), join_im(8 * n), join_both(8 * n);
                const auto first = words_of(src, so, n, 1, 0), second = words_of(src, so + 4 * n, n, 1, 0);
                // With n = 3 and source words w0 to w5, join_both becomes w0 w3 w1 w4 w2 w5,
                // join_re becomes w0 0 w1 0 w2 0, and join_im becomes 0 w3 0 w4 0 w5.
                for (size_t k = 0; k < n; ++k) {
                    std::memcpy(&join_both[8 * k], &first[4 * k], 4);
                    std::memcpy(&join_both[8 * k + 4], &second[4 * k], 4);
                    std::memcpy(&join_re[8 * k], &first[4 * k], 4);
                    // An absent part has to be written as zero bits, that is +0.0, and not left as
                    // it was.
                    std::memset(&join_re[8 * k + 4], 0, 4);
                    std::memset(&join_im[8 * k], 0, 4);
                    std::memcpy(&join_im[8 * k + 4], &second[4 * k], 4);
                }
                for (size_t d : dst_offsets) {
                    SCOPED_TRACE(testing::Message() << "count " << n << " src+" << so << " dst+" << d);
                    expect_written(d, re, [&](unsigned char* p) {
                        EXPECT_EQ(t.extract_real_parts[path](c, reinterpret_cast<float*>(p), int(n)), STATUS_OK);
                    });
                    // split: re at p, im in a second area at the same offset
                    Area other(4 * n + 128);
                    // expect_written watches the real output alone, so the imaginary one goes to
                    // an area made anew for this offset and is checked separately below.
                    expect_written(d, re, [&](unsigned char* p) {
                        EXPECT_EQ(t.split_complex[path](c, reinterpret_cast<float*>(p), other.at<float>(d), int(n)),
                                  STATUS_OK);
                    });
                    // Bytes are compared because a float comparison would reject equal NaNs and
                    // accept zeros of opposite sign.
                    EXPECT_EQ(0, std::memcmp(other.at(d), im.data(), im.size()));
                    EXPECT_TRUE(other.untouched_outside(d, im.size()));
                    expect_written(d, join_both, [&](unsigned char* p) {
                        EXPECT_EQ(t.join_complex[path](rp, ip, reinterpret_cast<ComplexFloat*>(p), int(n)), STATUS_OK);
                    });
                    expect_written(d, join_re, [&](unsigned char* p) {
                        EXPECT_EQ(t.join_complex[path](rp, nullptr, reinterpret_cast<ComplexFloat*>(p), int(n)),
                                  STATUS_OK);
                    });
                    expect_written(d, join_im, [&](unsigned char* p) {
                        EXPECT_EQ(t.join_complex[path](nullptr, ip, reinterpret_cast<ComplexFloat*>(p), int(n)),
                                  STATUS_OK);
                    });
                }
            }
        }
    });
}

// The sources end at an inaccessible page: no mover reads past its arrays.
TEST(SplitJoin, ExportsReadOnlyTheirArrays) {
    test::for_each_path([](int path) {
        const auto& t = test::table();
        for (size_t n : kCounts) {
            // Sizes are exact, 8 * n bytes for the complex source and 4 * n for each part, so
            // reading one element too many touches the page behind.
            test::GuardedBuffer c(8 * n), r(4 * n), i(4 * n);
            std::memset(c.end_aligned(), 0x11, 8 * n);
            std::memset(r.end_aligned(), 0x22, 4 * n);
            std::memset(i.end_aligned(), 0x33, 4 * n);
            // The outputs are ordinary heap arrays whose contents are not compared; an overrun of
            // a source shows as a fault, and the status confirms that the arguments were accepted.
            std::vector<float> a(n + 1), b(n + 1);
            std::vector<ComplexFloat> z(n + 1);
            const auto* cs = reinterpret_cast<const ComplexFloat*>(c.end_aligned());
            const auto* rs = reinterpret_cast<const float*>(r.end_aligned());
            const auto* is = reinterpret_cast<const float*>(i.end_aligned());
            EXPECT_EQ(t.extract_real_parts[path](cs, a.data(), int(n)), STATUS_OK);
            EXPECT_EQ(t.split_complex[path](cs, a.data(), b.data(), int(n)), STATUS_OK);
            EXPECT_EQ(t.join_complex[path](rs, is, z.data(), int(n)), STATUS_OK);
            EXPECT_EQ(t.join_complex[path](rs, nullptr, z.data(), int(n)), STATUS_OK);
            EXPECT_EQ(t.join_complex[path](nullptr, is, z.data(), int(n)), STATUS_OK);
        }
    });
}

// The movers that no export calls, reached through each path's namespace.
struct WideMovers {
    // These return nothing, so the tests judge them by the bytes written. The count is in pairs:
    // extract_f64 reads 16 * count bytes and writes 8 * count, while join_f64 reads 8 * count from
    // each source and writes 16 * count.
    void (*extract_f64)(const void*, void*, int);
    void (*join_f64)(const void*, const void*, void*, int);
    void (*extract_re16)(const int16_t*, int16_t*, int);
    void (*extract_im16)(const int16_t*, int16_t*, int);
    void (*join16)(const int16_t*, const int16_t*, int16_t*, int);
    // Each of these two takes the one part that exists and fills the other with zeros.
    void (*join_re16)(const int16_t*, int16_t*, int);
    void (*join_im16)(const int16_t*, int16_t*, int);
};
// The initializers follow the field order of WideMovers. extract_re16 and extract_im16 share a
// signature, as do join_re16 and join_im16, so swapping either pair here would compile and call
// the wrong kernel.
#define ZEL32_MOVERS(ns)                                                                                   \
    WideMovers {                                                                                           \
        ns::extract_real_parts_f64_kernel, ns::join_complex_f64_kernel, ns::extract_real_parts_i16_kernel, \
            ns::extract_imag_parts_i16_kernel, ns::join_complex_i16_kernel, ns::join_real_zero_i16_kernel, \
            ns::join_zero_imag_i16_kernel                                                                  \
    }
const WideMovers kMovers[kPathCount] = ZEL32_SIMD_PATH_TABLE(ZEL32_MOVERS);
#undef ZEL32_MOVERS


// Interleaves items of size e from a and b (either may be null: zeros).
std::vector<unsigned char> interleave(const unsigned char* a, const unsigned char* b, size_t n, size_t e) {
    // The zero fill is what a null source leaves in its half of each pair. With e = 2 and n = 2,
    // a0 lands at byte 0, b0 at 2, a1 at 4 and b1 at 6.
    std::vector<unsigned char> out(2 * e * n, 0);
    for (size_t k = 0; k < n; ++k) {
        if (a != nullptr) std::memcpy(&out[2 * e * k], a + e * k, e);
        if (b != nullptr) std::memcpy(&out[2 * e * k + e], b + e * k, e);
    }
    return out;
}
// Picks one half of each pair: part 0 is the first item, part 1 the second. Item k comes from byte
// e * (2 * k + part), so with e = 2 and part 1, item 3 is read at byte 14.
std::vector<unsigned char> every_other(const unsigned char* a, size_t n, size_t e, size_t part) {
    std::vector<unsigned char> out(e * n);
    for (size_t k = 0; k < n; ++k) std::memcpy(&out[e * k], a + 2 * e * k + e * part, e);
    return out;
}

// Counts around every path's streaming thresholds (after a head of up to
// one item) as well as short ones.
TEST(SplitJoin, EightBytePartsMoveAtEveryAlignmentAndAroundStreaming) {
    std::vector<size_t> counts(std::begin(kCounts), std::end(kCounts));
    // Thresholds of the rows from PATH_SSE2 on go into one list, so each path is also run at the
    // limits of the others.
    for (int path = PATH_SSE2; path < kPathCount; ++path) {
        const SplitJoinTuning& t = kCopyConvertTuning[path].SPLIT_JOIN;
        // After a head of one item, a count of above + 8 still leaves above + 7, which is past the
        // threshold; 9 and 13 vary the tail.
        for (int above : {t.EXTRACT_F64_STREAM_ABOVE, t.JOIN_F64_STREAM_ABOVE})
            for (size_t extra : {8u, 9u, 13u}) counts.push_back(size_t(above) + extra);
    }
    // unique drops just neighbouring equals, so the list is sorted first; a threshold shared by
    // several paths would otherwise be run repeatedly.
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    test::for_each_simd_path([&](int path) {
        const WideMovers& m = kMovers[path];
        for (size_t n : counts) {
            // The entries of kCounts end at 1001 and so get all four destination offsets; counts
            // above 2000 keep 0 and 8, which limits the time spent on big buffers.
            const bool large = n > 2000;
            for (size_t so : {0, 8, 4}) {
                Area src(16 * n + 64);
                src.fill_words(so, 4 * n, n);
                const unsigned char* s = src.at(so);
                for (size_t d : {0, 8, 4, 1}) {
                    if (large && d != 0 && d != 8) continue;
                    SCOPED_TRACE(testing::Message() << "count " << n << " src+" << so << " dst+" << d);
                    // The extract reads s as n pairs; the join below reads the same 16 * n bytes
                    // as two arrays, the second from s + 8 * n.
                    expect_written(d, every_other(s, n, 8, 0), [&](unsigned char* p) { m.extract_f64(s, p, int(n)); });
                    expect_written(d, interleave(s, s + 8 * n, n, 8),
                                   [&](unsigned char* p) { m.join_f64(s, s + 8 * n, p, int(n)); });
                }
            }
        }
    });
}

TEST(SplitJoin, Int16PartsMoveAtEveryAlignment) {
    test::for_each_simd_path([](int path) {
        const WideMovers& m = kMovers[path];
        for (size_t n : kCounts) {
            // Offset 20 leaves the same remainder as 4 when divided by 16, and 1 is odd, so no
            // step of whole 16-bit values can align it.
            for (size_t so : {0, 16 + 4, 8, 2, 1}) {
                Area src(4 * n + 64);
                src.fill_words(so, n, 3 * n);
                const unsigned char* s = src.at(so);
                const auto* s16 = reinterpret_cast<const int16_t*>(s);
                // The second join source starts 2 * n bytes in: n = 5 puts it 10 bytes after s16,
                // so the two arrays need not share an alignment.
                const auto* t16 = reinterpret_cast<const int16_t*>(s + 2 * n);
                for (size_t d : {0, 2, 4, 8, 12, 1}) {
                    SCOPED_TRACE(testing::Message() << "count " << n << " src+" << so << " dst+" << d);
                    auto at = [](unsigned char* p) { return reinterpret_cast<int16_t*>(p); };
                    expect_written(d, every_other(s, n, 2, 0), [&](unsigned char* p) { m.extract_re16(s16, at(p), int(n)); });
                    expect_written(d, every_other(s, n, 2, 1), [&](unsigned char* p) { m.extract_im16(s16, at(p), int(n)); });
                    expect_written(d, interleave(s, s + 2 * n, n, 2),
                                   [&](unsigned char* p) { m.join16(s16, t16, at(p), int(n)); });
                    expect_written(d, interleave(s, nullptr, n, 2), [&](unsigned char* p) { m.join_re16(s16, at(p), int(n)); });
                    // join_im16 gets the second array as its single source, and its values must
                    // land in the second place of each pair.
                    expect_written(d, interleave(nullptr, s + 2 * n, n, 2),
                                   [&](unsigned char* p) { m.join_im16(t16, at(p), int(n)); });
                }
            }
        }
    });
}

}  // namespace
}  // namespace zel32
