#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "support/fake_cpu.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "vector/copy_convert_tuning.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {
namespace {

// Per-path tables of the routines no export reaches; the wide fills exist on
// the SIMD paths only.
using ClearFn = void* (*)(void*, size_t);
using ZeroFloatsFn = Status (*)(float*, int);
using ZeroDoublesFn = Status (*)(double*, int);
using Fill32Fn = Status (*)(int32_t, int32_t*, int);
using Fill16Fn = void* (*)(int16_t, void*, int);
using Fill64Fn = void* (*)(int64_t, void*, int);
using Fill128Fn = void* (*)(const void*, void*, int);

const ClearFn kClearBytes[kPathCount] = {generic::clear_bytes, sse2::clear_bytes, sse3::clear_bytes,
                                        ssse3::clear_bytes,   sse41::clear_bytes, avx::clear_bytes};
const ZeroFloatsFn kZeroFloats[kPathCount] = {generic::zero_floats, sse2::zero_floats,  sse3::zero_floats,
                                              ssse3::zero_floats,   sse41::zero_floats, avx::zero_floats};
const ZeroDoublesFn kZeroDoubles[kPathCount] = {generic::zero_doubles, sse2::zero_doubles,  sse3::zero_doubles,
                                                ssse3::zero_doubles,   sse41::zero_doubles, avx::zero_doubles};
const Fill32Fn kFillInt32[kPathCount] = {generic::fill_int32, sse2::fill_int32,  sse3::fill_int32,
                                         ssse3::fill_int32,   sse41::fill_int32, avx::fill_int32};
const Fill16Fn kFillInt16[kPathCount] = {nullptr,
                                         sse2::fill_int16_kernel,
                                         sse3::fill_int16_kernel,
                                         ssse3::fill_int16_kernel,
                                         sse41::fill_int16_kernel,
                                         avx::fill_int16_kernel};
const Fill64Fn kFillInt64[kPathCount] = {nullptr,
                                         sse2::fill_int64_kernel,
                                         sse3::fill_int64_kernel,
                                         ssse3::fill_int64_kernel,
                                         sse41::fill_int64_kernel,
                                         avx::fill_int64_kernel};
const Fill128Fn kFillInt128[kPathCount] = {nullptr,
                                           sse2::fill_int128_kernel,
                                           sse3::fill_int128_kernel,
                                           ssse3::fill_int128_kernel,
                                           sse41::fill_int128_kernel,
                                           avx::fill_int128_kernel};

constexpr unsigned char kCanary = 0xA5;

// Values whose bytes all differ (and differ from the canary), so a pattern
// laid out of phase shows.
constexpr int32_t kValue32 = int32_t(0x8C2B4D71u);
constexpr int16_t kValue16 = 0x4D71;
constexpr int64_t kValue64 = 0x1F2E3D4C5B6A7988;
const unsigned char kValue128[16] = {0x01, 0x12, 0x23, 0x34, 0x45, 0x56, 0x67, 0x78,
                                     0x89, 0x9A, 0xAB, 0xBC, 0xCD, 0xDE, 0xEF, 0xF0};

// One fill under test: it lays `pattern` (unit bytes, little-endian value)
// count times from dst. run() reports whether the call answered as it
// should (STATUS_OK from an entry, dst from a kernel).
struct FillOp {
    const char* name;
    size_t unit;
    std::vector<unsigned char> pattern;
    bool simd_only;
    size_t offset_step;  // element pointers only at offsets a C++ caller can form
    bool (*run)(int path, unsigned char* dst, int count);
};

std::vector<unsigned char> bytes_of(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return std::vector<unsigned char>(b, b + n);
}

const std::vector<FillOp>& fill_ops() {
    static const std::vector<FillOp> ops = {
        {"set_bytes", 1, {0x5A}, false, 1,
         [](int path, unsigned char* d, int n) { return test::table().set_bytes[path](0x35A, d, n) == STATUS_OK; }},
        {"clear_bytes", 1, {0x00}, false, 1,
         [](int path, unsigned char* d, int n) { return kClearBytes[path](d, size_t(n)) == d; }},
        {"zero_floats", 4, {0, 0, 0, 0}, false, 4,
         [](int path, unsigned char* d, int n) {
             return kZeroFloats[path](reinterpret_cast<float*>(d), n) == STATUS_OK;
         }},
        {"zero_doubles", 8, std::vector<unsigned char>(8, 0), false, 4,
         [](int path, unsigned char* d, int n) {
             return kZeroDoubles[path](reinterpret_cast<double*>(d), n) == STATUS_OK;
         }},
        {"fill_int32", 4, bytes_of(&kValue32, 4), false, 1,
         [](int path, unsigned char* d, int n) {
             return kFillInt32[path](kValue32, reinterpret_cast<int32_t*>(d), n) == STATUS_OK;
         }},
        {"fill_int16_kernel", 2, bytes_of(&kValue16, 2), true, 1,
         [](int path, unsigned char* d, int n) { return kFillInt16[path](kValue16, d, n) == d; }},
        {"fill_int64_kernel", 8, bytes_of(&kValue64, 8), true, 1,
         [](int path, unsigned char* d, int n) { return kFillInt64[path](kValue64, d, n) == d; }},
        {"fill_int128_kernel", 16, bytes_of(kValue128, 16), true, 1,
         [](int path, unsigned char* d, int n) { return kFillInt128[path](kValue128, d, n) == d; }},
    };
    return ops;
}

const FillOp& op_named(const std::string& name) {
    for (const FillOp& op : fill_ops())
        if (name == op.name) return op;
    std::abort();
}

// A destination of `bytes` bytes at a chosen offset mod 16, either right
// above the lower guard page or ending at most 15 bytes below the upper one;
// every other byte of its buffer holds the canary.
class Arena : public test::GuardedSlot {
public:
    explicit Arena(size_t bytes) : GuardedSlot(bytes + 32, kCanary), bytes_(bytes) {}

    unsigned char* place(size_t offset, bool high) { return GuardedSlot::place(bytes_, offset, high); }

    // dst[0..bytes) holds the pattern and everything else the canary.
    testing::AssertionResult holds(const unsigned char* dst, const std::vector<unsigned char>& pattern) const {
        const size_t unit = pattern.size();
        const unsigned char* p = dst;
        while (p < dst + bytes_ && *p == pattern[size_t(p - dst) % unit]) ++p;
        if (p == dst + bytes_) p = first_change_outside();
        if (p == nullptr) return testing::AssertionSuccess();
        const bool inside = p >= dst && p < dst + bytes_;
        const unsigned char want = inside ? pattern[size_t(p - dst) % unit] : kCanary;
        return testing::AssertionFailure() << "byte " << (p - dst) << " of " << bytes_ << " is 0x" << std::hex
                                           << int(*p) << ", expected 0x" << int(want);
    }

private:
    size_t bytes_;
};

// Runs op on one path for one count at every offset 0..15 in both
// placements; stops at the first fault.
testing::AssertionResult fills_exactly(const FillOp& op, int path, int count) {
    Arena arena(size_t(count) * op.unit);
    for (size_t offset = 0; offset < 16; offset += op.offset_step) {
        for (bool high : {false, true}) {
            unsigned char* dst = arena.place(offset, high);
            const bool answered = op.run(path, dst, count);
            testing::AssertionResult r = arena.holds(dst, op.pattern);
            if (!answered || !r) {
                return testing::AssertionFailure() << op.name << " count " << count << " offset " << offset
                                                   << (high ? " (upper guard)" : " (lower guard)")
                                                   << (answered ? "" : ": wrong return") << ": " << r.message();
            }
        }
    }
    return testing::AssertionSuccess();
}

// --- Argument checks ---------------------------------------------------------

TEST(SetBytes, ArgumentChecksAndValueByte) {
    struct Case {
        int value;
        bool null_dst;
        int len;
        Status status;
        unsigned char fill;  // the byte written when status is OK
    };
    const Case cases[] = {
        {0x1FF, false, 10, STATUS_OK, 0xFF},       {-1, false, 10, STATUS_OK, 0xFF},
        {0x100, false, 10, STATUS_OK, 0x00},        {int(0x8000007E), false, 10, STATUS_OK, 0x7E},
        {0x37, false, 0, STATUS_BAD_SIZE, 0},       {0x37, false, -1, STATUS_BAD_SIZE, 0},
        {0x37, false, INT_MIN, STATUS_BAD_SIZE, 0}, {0x37, true, 5, STATUS_NULL_POINTER, 0},
        {0x37, true, 0, STATUS_NULL_POINTER, 0},    {0x37, true, -5, STATUS_NULL_POINTER, 0},
    };
    test::for_each_path([&](int path) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "value " << c.value << " len " << c.len << (c.null_dst ? " null" : ""));
            unsigned char buf[32];
            std::memset(buf, kCanary, sizeof buf);
            EXPECT_EQ(test::table().set_bytes[path](c.value, c.null_dst ? nullptr : buf + 8, c.len), c.status);
            for (int i = 0; i < 32; ++i) {
                const bool written = c.status == STATUS_OK && i >= 8 && i < 8 + c.len;
                ASSERT_EQ(buf[i], written ? c.fill : kCanary) << "byte " << i;
            }
        }
    });
}

TEST(ZeroAndFill32, ArgumentChecks) {
    struct Case {
        bool null_data;
        int count;
        Status status;
    };
    const Case cases[] = {
        {false, 0, STATUS_BAD_SIZE},     {false, -3, STATUS_BAD_SIZE},    {false, INT_MIN, STATUS_BAD_SIZE},
        {true, 5, STATUS_NULL_POINTER},  {true, 0, STATUS_NULL_POINTER},  {true, -1, STATUS_NULL_POINTER},
        {false, 1, STATUS_OK},
    };
    test::for_each_path([&](int path) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "count " << c.count << (c.null_data ? " null" : ""));
            alignas(16) double store[8];
            unsigned char* buf = reinterpret_cast<unsigned char*>(store);
            const auto run = [&](const char* what, auto call, size_t unit, const unsigned char* fill) {
                std::memset(buf, kCanary, sizeof store);
                EXPECT_EQ(call(c.null_data ? nullptr : buf + 16), c.status) << what;
                for (size_t i = 0; i < sizeof store; ++i) {
                    const bool written = c.status == STATUS_OK && i >= 16 && i < 16 + unit;
                    ASSERT_EQ(buf[i], written ? fill[(i - 16) % 4] : kCanary) << what << " byte " << i;
                }
            };
            const unsigned char zero[4] = {0, 0, 0, 0};
            run("zero_floats", [&](unsigned char* d) { return kZeroFloats[path](reinterpret_cast<float*>(d), c.count); },
                4, zero);
            run("zero_doubles",
                [&](unsigned char* d) { return kZeroDoubles[path](reinterpret_cast<double*>(d), c.count); }, 8, zero);
            run("fill_int32",
                [&](unsigned char* d) { return kFillInt32[path](kValue32, reinterpret_cast<int32_t*>(d), c.count); },
                4, bytes_of(&kValue32, 4).data());
        }
    });
}

// --- Exact ranges --------------------------------------------------------------

// Byte fills: every length 1 to 200 and a few long ones; element fills:
// every count 1 to 100 and a few long ones (all below the streaming
// thresholds; those are covered with a made-up cache below).
TEST(Fill, EveryLengthAndOffsetIsExact) {
    test::for_each_path([](int path) {
        for (const FillOp& op : fill_ops()) {
            if (op.simd_only && path == PATH_GENERIC) continue;
            std::vector<int> counts;
            const int dense = op.unit == 1 ? 200 : 100;
            for (int n = 1; n <= dense; ++n) counts.push_back(n);
            for (int n : {255, 256, 1000, 4095, 4109, 65543}) counts.push_back(n / int(op.unit) + 1);
            for (int n : counts) {
                testing::AssertionResult r = fills_exactly(op, path, n);
                ASSERT_TRUE(r);
            }
        }
    });
}

// The value's four bytes five times in a row from an address 2 mod 4, exactly
// as from an aligned one: the rotated middle must keep the byte order.
TEST(FillInt32, HalfAlignedStartKeepsTheByteOrder) {
    const unsigned char v[4] = {0x71, 0x4D, 0x2B, 0x8C};
    test::for_each_path([&](int path) {
        for (size_t offset : {size_t(0), size_t(2), size_t(6), size_t(10), size_t(14)}) {
            alignas(16) unsigned char buf[48];
            std::memset(buf, kCanary, sizeof buf);
            ASSERT_EQ(kFillInt32[path](kValue32, reinterpret_cast<int32_t*>(buf + offset), 5), STATUS_OK);
            for (size_t i = 0; i < sizeof buf; ++i) {
                const bool inside = i >= offset && i < offset + 20;
                ASSERT_EQ(buf[i], inside ? v[(i - offset) % 4] : kCanary) << "offset " << offset << " byte " << i;
            }
        }
    });
}

// --- Streaming choices -----------------------------------------------------------

// Leaf-2 EDX descriptors: 0x44 is a 1 MiB cache, 0x7D 2 MiB, 0 none.
constexpr uint32_t k1MiB = 0x44, k2MiB = 0x7D, kNoCache = 0;

struct StreamCase {
    const char* op;
    size_t offset;
    int count;         // bytes or elements
    uint32_t cache;    // leaf-2 EDX
    bool asks;         // whether the SIMD kernels query the cache
};

// Whether the cache is asked tells which side of each fixed threshold a
// fill lands on (after the head or the rotation); that it then streams or
// not leaves the result unchanged, which every case checks exactly. The
// thresholds are those of the path's fill row (the generic path, which
// never asks, runs the SSE2 row's counts).
std::vector<StreamCase> stream_cases(const FillTuning& fill) {
    const int bytes = int(fill.BYTES_STREAM_ABOVE);
    const int elements = int(fill.ELEMENTS_STREAM_ABOVE);  // in bytes
    return {
        // Bytes: more than the byte threshold after the aligning head;
        // streams from the whole cache on.
        {"clear_bytes", 0, 1 << 20, k1MiB, true},
        {"clear_bytes", 0, 1 << 20, kNoCache, true},
        {"clear_bytes", 9, (1 << 20) + 7, k1MiB, true},
        {"set_bytes", 0, bytes, k1MiB, false},
        {"set_bytes", 0, bytes + 1, k1MiB, true},
        {"set_bytes", 1, bytes + 15, k1MiB, false},
        {"set_bytes", 1, bytes + 16, k1MiB, true},
        {"set_bytes", 5, (2 << 20) + 13, k2MiB, true},
        {"zero_floats", 4, (1 << 20) / 4, k1MiB, true},
        {"zero_doubles", 8, bytes / 8, k1MiB, false},
        // 4-byte elements: more than the threshold's count after the
        // rotation; odd starts never ask.
        {"fill_int32", 0, elements / 4, k1MiB, false},
        {"fill_int32", 0, elements / 4 + 1, k1MiB, true},
        {"fill_int32", 2, elements / 4 + 1, k1MiB, false},
        {"fill_int32", 2, elements / 4 + 2, k1MiB, true},
        {"fill_int32", 1, 300000, k1MiB, false},
        {"fill_int32", 4, elements / 4 + 3, k1MiB, true},
        {"fill_int32", 4, (2 << 20) / 4 + 4, k2MiB, true},
        {"fill_int32", 14, (2 << 20) / 4 + 5, k2MiB, true},
        // 2-byte elements.
        {"fill_int16_kernel", 0, elements / 2, k1MiB, false},
        {"fill_int16_kernel", 0, elements / 2 + 1, k1MiB, true},
        {"fill_int16_kernel", 6, elements / 2 + 3, k1MiB, true},
        {"fill_int16_kernel", 3, 600000, k1MiB, false},
        // 8-byte elements.
        {"fill_int64_kernel", 0, elements / 8, k1MiB, false},
        {"fill_int64_kernel", 0, elements / 8 + 1, k1MiB, true},
        {"fill_int64_kernel", 4, elements / 8 + 1, k1MiB, false},
        {"fill_int64_kernel", 12, elements / 8 + 2, k1MiB, true},
        {"fill_int64_kernel", 8, (2 << 20) / 8 + 3, k2MiB, true},
        {"fill_int64_kernel", 2, 200000, k1MiB, false},
        // 16-byte elements.
        {"fill_int128_kernel", 0, elements / 16, k1MiB, false},
        {"fill_int128_kernel", 0, elements / 16 + 1, k1MiB, true},
        {"fill_int128_kernel", 8, elements / 16 + 1, k1MiB, false},
        {"fill_int128_kernel", 8, elements / 16 + 2, k1MiB, true},
        {"fill_int128_kernel", 4, 70000, k1MiB, false},
        {"fill_int128_kernel", 0, (2 << 20) / 16 + 1, k2MiB, true},
    };
}

TEST(Fill, StreamingThresholdsAskTheCacheAndStayExact) {
    test::for_each_path([](int path) {
        const FillTuning& fill = kCopyConvertTuning[path == PATH_GENERIC ? PATH_SSE2 : path].FILL;
        for (const StreamCase& c : stream_cases(fill)) {
            const FillOp& op = op_named(c.op);
            if (op.simd_only && path == PATH_GENERIC) continue;
            SCOPED_TRACE(testing::Message() << c.op << " offset " << c.offset << " count " << c.count << " cache 0x"
                                            << std::hex << c.cache);
            Arena arena(size_t(c.count) * op.unit);
            for (bool high : {false, true}) {
                unsigned char* dst = arena.place(c.offset, high);
                test::FakeProcessor cpu;
                cpu.leaf2 = CpuidRegisters{0x00000001, 0, 0, c.cache};
                {
                    test::FakeProcessorScope scope(cpu);
                    ASSERT_TRUE(op.run(path, dst, c.count));
                }
                // The generic path never asks; the SIMD kernels ask leaves 0 and 2.
                const bool asks = c.asks && path != PATH_GENERIC;
                EXPECT_EQ(cpu.cpuid_calls, asks ? 2 : 0);
                if (asks) {
                    EXPECT_EQ(cpu.last_leaf, 2u);
                }
                ASSERT_TRUE(arena.holds(dst, op.pattern));
            }
        }
    });
}

}  // namespace
}  // namespace zel32
