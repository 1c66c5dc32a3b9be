#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZEL32_TEST_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZEL32_TEST_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZEL32_TEST_POISON(p, n) ((void)(p), (void)(n))
#define ZEL32_TEST_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#include "support/bits.h"
#include "support/fake_cpu.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "vector/copy_convert_tuning.h"
#include "vector/copy_fill/copy.h"

namespace zel32 {
namespace {

constexpr size_t KiB = 1024;
constexpr size_t MiB = 1024 * 1024;

// The three exports, by element size.
enum class Row { bytes, floats, complex };
struct RowInfo {
    Row row;
    const char* name;
    size_t element;
};
const RowInfo kRows[] = {
    {Row::bytes, "copy_bytes", 1}, {Row::floats, "copy_floats", 4}, {Row::complex, "copy_complex", 8}};

Status call(Row row, int path, const void* src, void* dst, int count) {
    switch (row) {
        case Row::bytes:
            return test::table().copy_bytes[path](src, dst, count);
        case Row::floats:
            return test::table().copy_floats[path](static_cast<const float*>(src), static_cast<float*>(dst), count);
        case Row::complex:
            return test::table().copy_complex[path](static_cast<const ComplexFloat*>(src),
                                                    static_cast<ComplexFloat*>(dst), count);
    }
    return STATUS_OK;
}

using test::fill_pattern;

// A source and a destination window, each in its own guarded buffer with a
// background of position-dependent bytes. A range is placed either right
// above the lower guard page (plus its offset) or as close under the upper
// guard page as its offset allows, where a read or write past either end of
// the whole range faults; the source is the background itself, and the
// background up to max_len + 32 bytes either side of the destination is
// checked.
class Windows {
public:
    explicit Windows(size_t max_len)
        : src_(max_len + 32, Pattern{0x5EEDu}, 0), dst_(max_len + 32, Pattern{0xC0FFEEu}, max_len + 32) {}

    const unsigned char* src(size_t len, unsigned offset, bool high) { return src_.place(len, offset, high); }

    // The destination with the bytes around it reset to the background.
    unsigned char* dst(size_t len, unsigned offset, bool high) { return dst_.place(len, offset, high); }

    // Everything around the last destination still holds the background.
    bool untouched_outside() const { return dst_.untouched_outside(); }

private:
    using Pattern = test::GuardedSlot::Pattern;
    test::GuardedSlot src_, dst_;
};

// One copy through the dispatch table: status, exact bytes, nothing else
// written. Returns false (after reporting) on the first failure.
bool copy_is_exact(Windows& w, const RowInfo& r, int path, int count, unsigned src_offset, unsigned dst_offset,
                   bool high) {
    const size_t len = size_t(count) * r.element;
    const unsigned char* s = w.src(len, src_offset, high);
    unsigned char* d = w.dst(len, dst_offset, high);
    const Status st = call(r.row, path, s, d, count);
    const bool ok = st == STATUS_OK && std::memcmp(d, s, len) == 0 && w.untouched_outside();
    if (!ok) {
        ADD_FAILURE() << r.name << " count " << count << " src offset " << src_offset << " dst offset "
                      << dst_offset << (high ? " against the upper guard" : " above the lower guard")
                      << ": status " << st;
    }
    return ok;
}

TEST(Copy, ArgumentChecksInOrder) {
    struct Case {
        bool src, dst;
        int count;
        Status expected;
    };
    const Case cases[] = {
        {false, true, 0, STATUS_NULL_POINTER},   // the pointers come before the count
        {false, true, 5, STATUS_NULL_POINTER},
        {true, false, 0, STATUS_NULL_POINTER},
        {true, false, -3, STATUS_NULL_POINTER},
        {false, false, 0, STATUS_NULL_POINTER},
        {true, true, 0, STATUS_BAD_SIZE},
        {true, true, -1, STATUS_BAD_SIZE},
        {true, true, INT_MIN, STATUS_BAD_SIZE},
        {true, true, 1, STATUS_OK},
    };
    test::for_each_path([&](int path) {
        for (const RowInfo& r : kRows) {
            for (const Case& c : cases) {
                unsigned char src[16], dst[16], before[16];
                fill_pattern(src, 16, 1);
                fill_pattern(dst, 16, 2);
                std::memcpy(before, dst, 16);
                const Status st = call(r.row, path, c.src ? src : nullptr, c.dst ? dst : nullptr, c.count);
                EXPECT_EQ(st, c.expected) << r.name << " count " << c.count;
                if (c.expected == STATUS_OK) {
                    EXPECT_EQ(std::memcmp(dst, src, r.element), 0) << r.name;
                    EXPECT_EQ(std::memcmp(dst + r.element, before + r.element, 16 - r.element), 0) << r.name;
                } else {
                    EXPECT_EQ(std::memcmp(dst, before, 16), 0) << r.name << " wrote after failing";
                }
            }
        }
    });
}

TEST(Copy, ElementCountsScaleToBytes) {
    // copy_floats count 3 is 12 bytes, copy_complex count 3 is 24.
    Windows w(64);
    test::for_each_path([&](int path) {
        for (const RowInfo& r : kRows) {
            for (unsigned offset = 0; offset < 16; ++offset) {
                for (bool high : {false, true}) {
                    if (!copy_is_exact(w, r, path, 3, offset, (offset * 5) % 16, high)) return;
                }
            }
        }
    });
}

// Every short length at every pair of offsets: the dst head, the choice of
// loop by src alignment, the small copies and the remainders.
TEST(Copy, EveryShortLengthAtEveryOffset) {
    constexpr size_t kMaxBytes = 200;
    Windows w(kMaxBytes + 16);
    test::for_each_path([&](int path) {
        for (const RowInfo& r : kRows) {
            const int max_count = int(kMaxBytes / r.element);
            for (int count = 1; count <= max_count; ++count) {
                for (unsigned so = 0; so < 16; ++so) {
                    for (unsigned dso = 0; dso < 16; ++dso) {
                        for (bool high : {false, true}) {
                            if (!copy_is_exact(w, r, path, count, so, dso, high)) return;
                        }
                    }
                }
            }
        }
    });
}

// Longer copies through the 64-byte loops (and, past the SSSE3 path's
// streaming threshold, the cache query) at every pair of offsets.
TEST(Copy, LongLengthsAtEveryOffset) {
    for (int len : {4095, int(64 * KiB + 13), int(kCopyConvertTuning[PATH_SSSE3].COPY.CACHE_QUERY_BYTES + 7)}) {
        Windows w(size_t(len) + 16);
        test::for_each_path([&](int path) {
            for (unsigned so = 0; so < 16; ++so) {
                for (unsigned dso = 0; dso < 16; ++dso) {
                    for (bool high : {false, true}) {
                        if (!copy_is_exact(w, kRows[0], path, len, so, dso, high)) return;
                    }
                }
            }
        });
    }
}

// The same copies in heap blocks that end exactly at the range, with the
// bytes below the range poisoned: under the address sanitizer this also
// catches a stray access that stays inside the last or first aligned
// 16 bytes, where no guard page can be. Without it, only exactness.
TEST(Copy, ExactSizeBlocksAtEveryOffset) {
    std::vector<size_t> lengths;
    for (size_t len = 1; len <= 200; ++len) lengths.push_back(len);
    lengths.push_back(4095);
    lengths.push_back(64 * KiB + 13);
    test::for_each_path([&](int path) {
        for (size_t len : lengths) {
            for (unsigned so = 0; so < 16; ++so) {
                for (unsigned dso = 0; dso < 16; ++dso) {
                    std::unique_ptr<unsigned char[]> sb(new unsigned char[so + len]);
                    std::unique_ptr<unsigned char[]> db(new unsigned char[dso + len]);
                    fill_pattern(sb.get(), so + len, unsigned(len));
                    std::memset(db.get(), 0, dso + len);
                    ZEL32_TEST_POISON(sb.get(), so);
                    ZEL32_TEST_POISON(db.get(), dso);
                    const Status st = test::table().copy_bytes[path](sb.get() + so, db.get() + dso, int(len));
                    ZEL32_TEST_UNPOISON(sb.get(), so);
                    ZEL32_TEST_UNPOISON(db.get(), dso);
                    ASSERT_EQ(st, STATUS_OK);
                    ASSERT_EQ(std::memcmp(db.get() + dso, sb.get() + so, len), 0)
                        << "len " << len << " offsets " << so << "/" << dso;
                }
            }
        }
    });
}

// Aligned copies whose page offsets pick each direction (forward when the
// source's page offset leads by 1 to 160 bytes, modulo the page, else
// top-down), at the lengths where the direction rule and the remainder
// bits change.
TEST(Copy, AlignedCopiesAtDirectionChangingPageOffsets) {
    struct Offsets {
        unsigned src, dst;
    };
    const Offsets offsets[] = {
        {0, 0},      // 0: top-down
        {16, 0},     // 16: forward
        {160, 0},    // 160: forward
        {176, 0},    // 176: top-down
        {0, 16},     // -16: top-down
        {0, 3936},   // -3936: top-down
        {0, 3952},   // -3952: forward
        {64, 4032},  // -3968: forward
        {4080, 0},   // 4080: top-down
        {7, 7},      // dst head first, then both aligned at 0
        {19, 3},     // after the head 16: forward
        {3, 19},     // after the head -16: top-down
    };
    const size_t lengths[] = {64, 65, 127, 200, 511, 512, 575, 1000, 4096 + 63, 64 * KiB + 40};
    const size_t max_len = 64 * KiB + 40;
    test::GuardedSlot src_buf(max_len + 8192, test::GuardedSlot::Pattern{77}),
        dst_buf(max_len + 8192, test::GuardedSlot::Pattern{78});
    test::for_each_path([&](int path) {
        for (const Offsets& o : offsets) {
            for (size_t len : lengths) {
                const unsigned char* s = src_buf.above_lower(len, o.src);
                unsigned char* d = dst_buf.above_lower(len, o.dst);
                ASSERT_EQ(test::table().copy_bytes[path](s, d, int(len)), STATUS_OK);
                ASSERT_EQ(std::memcmp(d, s, len), 0) << "page offsets " << o.src << "/" << o.dst << " len " << len;
                ASSERT_TRUE(dst_buf.untouched_outside()) << "page offsets " << o.src << "/" << o.dst << " len " << len;
            }
        }
    });
}

int g_streamed = 0;
size_t g_streamed_len = 0;
void count_stream(size_t len) {
    ++g_streamed;
    g_streamed_len = len;
}

// Counts the kernels' non-temporal branches while alive.
class StreamProbe {
public:
    StreamProbe() {
        g_streamed = 0;
        g_copy_stream_probe = &count_stream;
    }
    ~StreamProbe() { g_copy_stream_probe = nullptr; }
    StreamProbe(const StreamProbe&) = delete;
    StreamProbe& operator=(const StreamProbe&) = delete;
};

// Leaf 2 answering one listed descriptor in EDX.
test::FakeProcessor processor_with(uint32_t edx_descriptor) {
    test::FakeProcessor cpu;
    cpu.leaf2 = CpuidRegisters{0x00000001, 0, 0, edx_descriptor};
    return cpu;
}
constexpr uint32_t kCache2MiB = 0x7D;
constexpr uint32_t kCache8MiB = 0x47;

// Path groups in the expectation tables: generic, SSE2, SSE3, SSSE3 and
// the slots that share its code.
int group_of(int path) { return path < PATH_SSSE3 ? path : PATH_SSSE3; }

// Whether a copy asks for the cache size and whether it then streams, on
// each path, with the answer a made-up processor gives. Asking costs
// exactly the two CPUID executions of one query.
TEST(Copy, StreamingChoicesAtTheThresholds) {
    struct Case {
        const char* what;
        size_t len;
        unsigned src_offset, dst_offset;
        uint32_t descriptor;
        bool asks[4];     // generic, sse2, sse3, ssse3+
        bool streams[4];  // likewise
    };
    // The smallest lengths that ask on the SSE2, SSE3 and SSSE3 paths.
    constexpr size_t sse2 = kCopyConvertTuning[PATH_SSE2].COPY.CACHE_QUERY_BYTES;
    constexpr size_t sse3 = kCopyConvertTuning[PATH_SSE3].COPY.CACHE_QUERY_BYTES;
    constexpr size_t ssse3 = kCopyConvertTuning[PATH_SSSE3].COPY.CACHE_QUERY_BYTES;
    static_assert(sse2 < sse3 && sse3 < ssse3, "each path asks from a longer copy on");
    static_assert(ssse3 == MiB, "the SSSE3 threshold is half the 2 MiB cache the cases use");
    const Case cases[] = {
        {"below the SSE2 threshold: no path asks", sse2 - 1, 0, 0, kCache2MiB, {false, false, false, false}, {}},
        {"SSE2 asks", sse2, 0, 0, kCache2MiB, {false, true, false, false}, {}},
        {"below the SSE2 threshold after the dst head", sse2 - 1 + 15, 0, 1, kCache2MiB, {}, {}},
        {"the SSE2 threshold left after the dst head", sse2 + 15, 0, 1, kCache2MiB, {false, true, false, false}, {}},
        {"below the SSE3 threshold", sse3 - 1, 0, 0, kCache2MiB, {false, true, false, false}, {}},
        {"SSE3 asks", sse3, 0, 0, kCache2MiB, {false, true, true, false}, {}},
        {"below the SSSE3 threshold", ssse3 - 1, 0, 0, kCache2MiB, {false, true, true, false}, {}},
        {"SSSE3 asks; half the cache streams", ssse3, 0, 0, kCache2MiB, {false, true, true, true},
         {false, true, true, true}},
        {"below the SSSE3 threshold with misaligned src", ssse3 - 1, 3, 0, kCache2MiB, {false, true, true, false}, {}},
        {"2 MiB, 2 MiB cache: streams everywhere", 2 * MiB, 0, 0, kCache2MiB, {false, true, true, true},
         {false, true, true, true}},
        {"2 MiB, 8 MiB cache: below half, no stream", 2 * MiB, 0, 0, kCache8MiB, {false, true, true, true}, {}},
        {"4 MiB - 1, 8 MiB cache", 4 * MiB - 1, 0, 0, kCache8MiB, {false, true, true, true}, {}},
        {"4 MiB, 8 MiB cache: streams", 4 * MiB, 0, 0, kCache8MiB, {false, true, true, true},
         {false, true, true, true}},
        // After a dst head that leaves src aligned, only SSE2 asks.
        {"2 MiB, both 5 bytes off", 2 * MiB, 5, 5, kCache2MiB, {false, true, false, false},
         {false, true, false, false}},
        {"2 MiB, dst 5 bytes off", 2 * MiB, 0, 5, kCache2MiB, {false, true, true, true},
         {false, true, true, true}},
        {"2 MiB + 7, src 12 bytes off", 2 * MiB + 7, 12, 0, kCache2MiB, {false, true, true, true},
         {false, true, true, true}},
    };
    Windows w(4 * MiB + 32);
    test::for_each_path([&](int path) {
        const int g = group_of(path);
        for (const Case& c : cases) {
            test::FakeProcessor cpu = processor_with(c.descriptor);
            test::FakeProcessorScope scope(cpu);
            StreamProbe probe;
            const unsigned char* s = w.src(c.len, c.src_offset, false);
            unsigned char* d = w.dst(c.len, c.dst_offset, false);
            ASSERT_EQ(test::table().copy_bytes[path](s, d, int(c.len)), STATUS_OK) << c.what;
            EXPECT_EQ(cpu.cpuid_calls, c.asks[g] ? 2 : 0) << c.what;
            EXPECT_EQ(g_streamed, c.streams[g] ? 1 : 0) << c.what;
            EXPECT_EQ(std::memcmp(d, s, c.len), 0) << c.what;
            EXPECT_TRUE(w.untouched_outside()) << c.what;
        }
    });
}

// A failed query (other vendor, or a leaf 2 that needs two executions)
// keeps ordinary stores.
TEST(Copy, NoCacheAnswerKeepsOrdinaryStores) {
    test::FakeProcessor other = test::FakeProcessor::other_vendor();
    other.leaf2 = CpuidRegisters{0x00000001, 0, 0, kCache2MiB};
    test::FakeProcessor twice = processor_with(kCache2MiB);
    twice.leaf2.eax = 0x00000002;
    Windows w(2 * MiB + 32);
    test::for_each_path([&](int path) {
        for (test::FakeProcessor* cpu : {&other, &twice}) {
            cpu->cpuid_calls = 0;
            test::FakeProcessorScope scope(*cpu);
            StreamProbe probe;
            const unsigned char* s = w.src(2 * MiB, 0, true);
            unsigned char* d = w.dst(2 * MiB, 0, true);
            ASSERT_EQ(test::table().copy_bytes[path](s, d, int(2 * MiB)), STATUS_OK);
            EXPECT_EQ(g_streamed, 0);
            EXPECT_EQ(cpu->cpuid_calls > 0, path != PATH_GENERIC);
            EXPECT_EQ(std::memcmp(d, s, 2 * MiB), 0);
            EXPECT_TRUE(w.untouched_outside());
        }
    });
}

// Streamed copies are exact at every src alignment and with a dst head,
// for whole chunks only, chunks plus a partial one, and every tail length
// below a block, against both guard pages.
TEST(Copy, StreamedCopiesAreExact) {
    const size_t chunk = 256 * KiB;
    const size_t lengths[] = {2 * MiB, 2 * MiB + 1, 2 * MiB + 15, 2 * MiB + 16, 2 * MiB + 80 + 3,
                              4 * chunk + 100003, 4 * MiB + 31};
    const unsigned src_offsets[] = {0, 1, 4, 8, 12, 13, 15};
    const unsigned dst_offsets[] = {0, 5};
    Windows w(4 * MiB + 64);
    test::FakeProcessor cpu = processor_with(kCache2MiB);
    test::FakeProcessorScope scope(cpu);
    test::for_each_path([&](int path) {
        for (size_t len : lengths) {
            for (unsigned so : src_offsets) {
                for (unsigned dso : dst_offsets) {
                    for (bool high : {false, true}) {
                        StreamProbe probe;
                        if (!copy_is_exact(w, kRows[0], path, int(len), so, dso, high)) return;
                        EXPECT_EQ(g_streamed, path == PATH_GENERIC ? 0 : 1) << len;
                    }
                }
            }
        }
    });
}

// Copies whose loops use up every byte, so the closing small copy is handed
// nothing: on every path it then writes nothing (in particular nothing
// before or after the range) rather than treating 0 as a length of 1 to 3.
TEST(Copy, LoopsEndingWithNoBytesLeft) {
    struct Case {
        const char* what;
        size_t len;
        unsigned src_offset, dst_offset;
        bool streams;  // on every SIMD path, with a 2 MiB cache
    };
    const Case cases[] = {
        {"dst head, then two misaligned passes (word loads on SSE2)", 15 + 128, 3, 1, false},
        {"dst head, then two misaligned passes (half loads on SSE2)", 15 + 128, 1, 1, false},
        {"aligned: 64-byte blocks only", 192, 0, 0, false},
        {"aligned: blocks and 16-byte tail", 144, 0, 0, false},
        {"streamed whole chunks", 2 * MiB, 0, 0, true},
        {"streamed after a dst head, whole chunks left", 2 * MiB + 15, 0, 1, true},
        {"streamed, chunks and whole blocks", 2 * MiB + 48, 4, 0, true},
    };
    Windows w(2 * MiB + 64);
    test::FakeProcessor cpu = processor_with(kCache2MiB);
    test::FakeProcessorScope scope(cpu);
    test::for_each_path([&](int path) {
        for (const Case& c : cases) {
            for (bool high : {false, true}) {
                StreamProbe probe;
                SCOPED_TRACE(c.what);
                if (!copy_is_exact(w, kRows[0], path, int(c.len), c.src_offset, c.dst_offset, high)) return;
                EXPECT_EQ(g_streamed, c.streams && path != PATH_GENERIC ? 1 : 0);
            }
        }
    });
}

TEST(Copy, SourceEqualToDestinationLeavesDataUnchanged) {
    const size_t lengths[] = {1, 3, 15, 63, 64, 100, 200, 511, 4095, 64 * KiB + 13, MiB + 7, 2 * MiB + 5};
    test::GuardedBuffer buf(2 * MiB + 32);
    std::vector<unsigned char> before(buf.size());
    fill_pattern(before.data(), before.size(), 99);
    std::memcpy(buf.start_aligned(), before.data(), before.size());
    test::FakeProcessor cpu = processor_with(kCache2MiB);  // the longest copy streams
    test::FakeProcessorScope scope(cpu);
    test::for_each_path([&](int path) {
        for (size_t len : lengths) {
            for (unsigned offset : {0u, 1u, 4u, 8u, 12u}) {
                unsigned char* p = buf.start_aligned() + offset;
                ASSERT_EQ(test::table().copy_bytes[path](p, p, int(len)), STATUS_OK);
                ASSERT_EQ(std::memcmp(buf.start_aligned(), before.data(), before.size()), 0)
                    << "len " << len << " offset " << offset;
            }
        }
    });
}

// Each kernel is also the path's internal copy routine and takes a byte
// count in size_t; called directly it copies as the entries do.
TEST(Copy, KernelsReturnTheirDestination) {
    unsigned char src[100], dst[100];
    fill_pattern(src, sizeof src, 5);
    void* (*const kernels[])(const void*, void*, size_t) = {
        generic::copy_bytes_kernel, sse2::copy_bytes_kernel, sse3::copy_bytes_kernel,
        ssse3::copy_bytes_kernel,   sse41::copy_bytes_kernel, avx::copy_bytes_kernel,
    };
    test::for_each_path([&](int path) {
        std::memset(dst, 0, sizeof dst);
        EXPECT_EQ(kernels[path](src + 1, dst + 3, 90), dst + 3);
        EXPECT_EQ(std::memcmp(dst + 3, src + 1, 90), 0);
    });
}

}  // namespace
}  // namespace zel32
