/*
 * Runs query_largest_cache against a made-up processor whose CPUID leaf 2 registers each test
 * sets, and compares the size in bytes it returns. A table covers how descriptor bytes are picked
 * or voided; two further tests cover another vendor and a repeated query.
 */
#include <gtest/gtest.h>

#include "support/fake_cpu.h"
#include "vector/copy_fill/cache.h"

namespace zel32 {
namespace {

constexpr int32_t MiB = 1 << 20;
constexpr int32_t KiB = 1 << 10;

struct Leaf2Case {
    const char* what;
    // In the order EAX, EBX, ECX, EDX; the low byte of EAX is the count, not a descriptor.
    CpuidRegisters leaf2;
    int32_t answer;
};

// A count byte other than 1 refuses the whole answer, whereas bit 31 voids just its own register:
// EAX 0x80000001 still lets 0x49 in EBX give 4 MiB. In the top byte, 0x4E therefore counts but
// 0xEC, which sets bit 31 itself, does not.
const Leaf2Case kCases[] = {
    // 0x49 is listed before 0x7D, so it answers although 0x7D comes first.
    {"first table match wins", {0x00000001, 0, 0, 0x00497D0C}, 4 * MiB},
    {"bit 31 voids EAX", {0x80000001, 0x00000049, 0, 0}, 4 * MiB},
    {"count byte 2", {0x00494D02, 0x4D4D4D4D, 0, 0}, CACHE_SIZE_NONE},
    {"count byte 0", {0x00494D00, 0, 0, 0}, CACHE_SIZE_NONE},
    {"first-level only", {0x002C3001, 0, 0, 0}, CACHE_SIZE_NONE},
    {"no descriptors", {0x00000001, 0, 0, 0}, CACHE_SIZE_NONE},
    {"every register void", {0x80000001, 0x80000049, 0x800000EC, 0x8000004D}, CACHE_SIZE_NONE},
    {"largest in table", {0x00000001, 0, 0x000000EC, 0}, 24 * MiB},
    {"bit 31 of a byte-3 descriptor voids its register", {0x00000001, 0, 0xEC000000, 0}, CACHE_SIZE_NONE},
    {"18 MiB code 93", {0x00000001, 0, 0, 0xEB}, 18 * MiB},
    {"3 MiB code 32", {0x00480001, 0, 0, 0}, 3 * MiB},
    {"smallest in table", {0x00000001, 0x43, 0, 0}, 512 * KiB},
    {"largest among several", {0x00432201, 0x00000087, 0x4E000000, 0x00000025}, 6 * MiB},
    {"descriptor in EAX high bytes", {0x4D000001, 0, 0, 0}, 16 * MiB},
    {"12 MiB code 34", {0x00000001, 0, 0x00EA0000, 0}, 12 * MiB},
};

TEST(LargestCache, Leaf2Descriptors) {
    for (const Leaf2Case& c : kCases) {
        test::FakeProcessor cpu;
        cpu.leaf2 = c.leaf2;
        test::FakeProcessorScope scope(cpu);
        EXPECT_EQ(query_largest_cache(), c.answer) << c.what;
    }
}

TEST(LargestCache, OtherVendorHasNoAnswer) {
    test::FakeProcessor cpu = test::FakeProcessor::other_vendor();
    // The same registers give 4 MiB in the first table case, so the vendor alone decides here.
    cpu.leaf2 = CpuidRegisters{0x00000001, 0, 0, 0x00497D0C};
    test::FakeProcessorScope scope(cpu);
    EXPECT_EQ(query_largest_cache(), CACHE_SIZE_NONE);
}

TEST(LargestCache, AsksLeafTwoAfresh) {
    test::FakeProcessor cpu;
    cpu.leaf2 = CpuidRegisters{0x00000001, 0, 0, 0x00000049};
    test::FakeProcessorScope scope(cpu);
    EXPECT_EQ(query_largest_cache(), 4 * MiB);
    // Changed while the scope is active, so a remembered first answer would fail the next check.
    cpu.leaf2.edx = 0x000000EC;
    EXPECT_EQ(query_largest_cache(), 24 * MiB);
    // Two queries at two CPUID executions each.
    EXPECT_EQ(cpu.cpuid_calls, 4);
}

}  // namespace
}  // namespace zel32
