/*
 * Checks the routines that decode CPUID leaves into feature flags, processor counts, a filled
 * ProcessorInfo and a cache size. A test with a made-up processor puts it behind the g_cpu_seam
 * pointer, calls the routine under test and compares the answer, and the fake serves only while
 * its scope object lives. FakeProcessor supplies leaves 1 and 2 from plain fields, while
 * ScriptedProcessor looks up any leaf in a map. The tests that install no fake read the hardware
 * through the normal seam, so they depend on earlier scopes having put that seam back.
 */
#include <gtest/gtest.h>

#include <cpuid.h>

#include <cstring>
#include <map>

#include "frame/cpu_info.h"
#include "support/fake_cpu.h"

namespace zel32 {
namespace {

using test::FakeProcessor;
using test::FakeProcessorScope;

// A processor that answers every leaf from a script (unscripted leaves read
// as zeros), for the routines that read more than leaves 0 to 2.
class ScriptedProcessor {
public:
    // Remembers the seam in force so the destructor can put it back, even after a failed ASSERT
    // leaves the test early. The script itself is not restored: with two live objects, the inner
    // one's leaves would go on answering for the outer one.
    explicit ScriptedProcessor(std::map<uint32_t, CpuidRegisters> leaves) : saved_(g_cpu_seam) {
        g_leaves = std::move(leaves);
        g_cpu_seam = &kSeam;
    }
    ~ScriptedProcessor() { g_cpu_seam = saved_; }
    ScriptedProcessor(const ScriptedProcessor&) = delete;
    ScriptedProcessor& operator=(const ScriptedProcessor&) = delete;

    // Static because the seam holds plain function pointers, which carry no object to find a
    // per-instance script through.
    static std::map<uint32_t, CpuidRegisters> g_leaves;
    // Subleaf of the latest leaf 4 query, or -1 if there was none. The constructor does not reset
    // it, so a test that checks it must set -1 first.
    static int g_leaf4_subleaf;

private:
    static int toggles() { return 1; }
    // The script is keyed by leaf alone: a leaf gives the same answer for all its subleaves, and
    // only leaf 4 has its subleaf recorded.
    static void cpuid(uint32_t leaf, uint32_t subleaf, CpuidRegisters* out) {
        if (leaf == 4) g_leaf4_subleaf = static_cast<int>(subleaf);
        auto it = g_leaves.find(leaf);
        *out = it == g_leaves.end() ? CpuidRegisters{0, 0, 0, 0} : it->second;
    }
    static uint64_t xgetbv(uint32_t) { return 0; }
    static constexpr CpuSeam kSeam = {&toggles, &cpuid, &xgetbv};
    const CpuSeam* saved_;
};
std::map<uint32_t, CpuidRegisters> ScriptedProcessor::g_leaves;
int ScriptedProcessor::g_leaf4_subleaf = -1;

CpuidRegisters leaf1(uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx) { return {eax, ebx, ecx, edx}; }

// The register that does not hold the bit is left at zero, so a test reading the wrong register
// fails in the set case. For "sse", bit 25 of EDX, the two words are 0xFDFFFFFF, which must give
// 0, and 0xFFFFFFFF, which must give 1.
TEST(ProcessorInfo, FeatureTestsReadTheirBits) {
    struct Bit {
        const char* what;
        int (*test)();
        bool in_ecx;
        int bit;
    };
    const Bit bits[] = {
        {"tsc", &has_tsc, false, 4},     {"mmx", &has_mmx, false, 23},     {"sse", &has_sse, false, 25},
        {"sse2", &has_sse2, false, 26},  {"sse3", &has_sse3, true, 0},     {"ssse3", &has_ssse3, true, 9},
        {"sse4.1", &has_sse41, true, 19}, {"sse4.2", &has_sse42, true, 20}, {"movbe", &has_movbe, true, 22},
    };
    for (const Bit& b : bits) {
        for (bool set : {false, true}) {
            // Every other bit set, so a test reading a neighbour would show.
            const uint32_t others = ~(1u << b.bit);
            const uint32_t word = set ? 0xFFFFFFFFu : others;
            FakeProcessor cpu;
            cpu.leaf1_ecx = b.in_ecx ? word : 0;
            cpu.leaf1_edx = b.in_ecx ? 0 : word;
            FakeProcessorScope scope(cpu);
            EXPECT_EQ(b.test(), set ? 1 : 0) << b.what;
        }
    }
}

// The count is bits 16 to 23 of leaf 1 EBX and means something only when EDX bit 28 is set.
// 0x00020000 holds 2 and gives 1, while 0x00010000 holds 1 and gives 0. The last case sets all EDX
// bits but 28 and fills EBX around a count of 1, so stray bits would show.
TEST(ProcessorInfo, MultipleLogicalProcessorsNeedsACountAboveOne) {
    struct Case {
        uint32_t ebx, edx;
        int want;
    };
    const Case cases[] = {
        {0x00020000, 1u << 28, 1}, {0x00010000, 1u << 28, 0}, {0x00000000, 1u << 28, 0},
        {0x00FF0000, 1u << 28, 1}, {0x00080000, 0, 0},        {0xFF01FFFF, 0xEFFFFFFF, 0},
    };
    for (const Case& c : cases) {
        ScriptedProcessor cpu({{1, leaf1(0, c.ebx, 0, c.edx)}});
        EXPECT_EQ(has_multiple_logical_processors(), c.want) << std::hex << c.ebx << " " << c.edx;
    }
}

// The answer is the top six bits of leaf 4 EAX plus one. 0x1C004121 >> 26 is 7, giving 8 cores,
// and 0xFC004121 gives 63 + 1 = 64. Where the highest leaf is below 4 the answer is 1, whatever
// the script holds for leaf 4.
TEST(ProcessorInfo, CoresPerPackage) {
    struct Case {
        uint32_t max_leaf, leaf4_eax;
        int want;
    };
    const Case cases[] = {
        {3, 0xFC000000, 1},  {4, 0x1C004121, 8}, {4, 0x00000000, 1}, {0x16, 0xFC004121, 64},
        {0x80000004, 0x1C004121, 1},  // read as signed: below 4
    };
    for (const Case& c : cases) {
        ScriptedProcessor cpu({{0, {c.max_leaf, 0, 0, 0}}, {4, {c.leaf4_eax, 0, 0, 0}}});
        // Clears what the previous case recorded; otherwise a case that must not ask leaf 4 would
        // still see the old 0.
        ScriptedProcessor::g_leaf4_subleaf = -1;
        EXPECT_EQ(cores_per_package(), c.want) << std::hex << c.max_leaf << " " << c.leaf4_eax;
        // Leaf 4 is asked (subleaf 0) only where it exists.
        EXPECT_EQ(ScriptedProcessor::g_leaf4_subleaf, static_cast<int32_t>(c.max_leaf) >= 4 ? 0 : -1);
    }
}

TEST(ProcessorInfo, LongMode) {
    {
        // The fake echoes 0x80000000 as the highest extended leaf.
        FakeProcessor cpu;
        FakeProcessorScope scope(cpu);
        EXPECT_EQ(has_long_mode(), 0);
    }
    // Bit 29 of leaf 0x80000001 EDX counts only if leaf 0x80000000 reports at least 0x80000001.
    // The comparison has to be unsigned: as a signed number 0x7FFFFFFF would lie above 0x80000001
    // and wrongly let the bit through.
    struct Case {
        uint32_t max_extended, edx;
        int want;
    };
    const Case cases[] = {
        {0x80000000, 1u << 29, 0}, {0x7FFFFFFF, 1u << 29, 0}, {0x80000001, 1u << 29, 1},
        {0x80000008, 1u << 29, 1}, {0x80000008, ~(1u << 29), 0}, {0xFFFFFFFF, 1u << 29, 1},
    };
    for (const Case& c : cases) {
        ScriptedProcessor cpu({{0x80000000u, {c.max_extended, 0, 0, 0}}, {0x80000001u, {0, 0, 0, c.edx}}});
        EXPECT_EQ(has_long_mode(), c.want) << std::hex << c.max_extended << " " << c.edx;
    }
}

TEST(ProcessorInfo, FillFromAMadeUpProcessor) {
    // Family 6, model 0xA, stepping 5, type 2, extended model 0x9,
    // extended family 0x12, HTT with 2 logical processors.
    const uint32_t eax1 = (0x12u << 20) | (0x9u << 16) | (2u << 12) | (6u << 8) | (0xAu << 4) | 5u;
    const uint32_t edx1 = (1u << 23) | (1u << 26) | (1u << 28) | 1u;  // MMX, SSE2, HTT, FPU; no SSE
    const uint32_t ecx1 = (1u << 0) | (1u << 19) | (1u << 22) | (1u << 27);  // SSE3, SSE4.1, MOVBE, OSXSAVE
    ScriptedProcessor cpu({{0, {0xB, 0, 0, 0}},
                           {1, {eax1, 0x00020800, ecx1, edx1}},
                           {2, {0x00B0B001, 0x11111111, 0x22222222, 0x0049007D}},
                           {4, {0x0C000121, 0, 0, 0}},
                           {0x80000000u, {0x80000008u, 0, 0, 0}},
                           {0x80000001u, {0, 0, 0, 1u << 29}}});
    ProcessorInfo info;
    // The fill pattern exposes words that the routine leaves alone: word 8 must still read
    // 0xEEEEEEEE afterwards.
    std::memset(&info, 0xEE, sizeof info);
    fill_processor_info(&info);
    // The structure is compared as 32-bit words in memory order, so moving a field fails here too.
    // Word 15 is the core count, (0x0C000121 >> 26) + 1 = 4. Of leaf 2 only EAX and EDX appear, in
    // words 5 and 6; the EBX and ECX patterns must not turn up.
    const uint32_t want[23] = {6, 5, 0xA, 2, edx1, 0x00B0B001, 0x0049007D, 1, 0xEEEEEEEE, 0, 1, 1,
                               1, 1, 0, 4, 1, 0, 0x12, 0x9, 1, 0, 1};
    uint32_t got[23];
    std::memcpy(got, &info, sizeof got);
    for (int w = 0; w < 23; ++w) EXPECT_EQ(got[w], want[w]) << "word " << w;
}

// Runs on the real processor, so the values differ between machines and only the agreement of the
// two ways of reading them is tested.
TEST(ProcessorInfo, FillAgreesWithTheSingleTests) {
    ProcessorInfo info;
    fill_processor_info(&info);
    EXPECT_EQ(int(info.mmx), has_mmx());
    EXPECT_EQ(int(info.sse), has_sse());
    EXPECT_EQ(int(info.sse2), has_sse2());
    EXPECT_EQ(int(info.sse3), has_sse3());
    EXPECT_EQ(int(info.ssse3), has_ssse3());
    EXPECT_EQ(int(info.sse41), has_sse41());
    EXPECT_EQ(int(info.sse42), has_sse42());
    EXPECT_EQ(int(info.movbe), has_movbe());
    EXPECT_EQ(int(info.long_mode), has_long_mode());
    EXPECT_EQ(int(info.cores_per_package), cores_per_package());
    EXPECT_EQ(int(info.multiple_logical), has_multiple_logical_processors());
}

// The real processor, against the compiler's CPUID reading and the
// platform's <cpuid.h>.
TEST(ProcessorInfo, RealProcessorAgreesWithThePlatform) {
    __builtin_cpu_init();
    // The builtin promises only a nonzero value for a supported feature, while the routines return
    // exactly 1, hence the comparison with 0.
    EXPECT_EQ(has_mmx(), __builtin_cpu_supports("mmx") != 0);
    EXPECT_EQ(has_sse(), __builtin_cpu_supports("sse") != 0);
    EXPECT_EQ(has_sse2(), __builtin_cpu_supports("sse2") != 0);
    EXPECT_EQ(has_sse3(), __builtin_cpu_supports("sse3") != 0);
    EXPECT_EQ(has_ssse3(), __builtin_cpu_supports("ssse3") != 0);
    EXPECT_EQ(has_sse41(), __builtin_cpu_supports("sse4.1") != 0);
    EXPECT_EQ(has_sse42(), __builtin_cpu_supports("sse4.2") != 0);
    EXPECT_EQ(has_movbe(), __builtin_cpu_supports("movbe") != 0);

    EXPECT_EQ(cpuid_max_leaf(), __get_cpuid_max(0, nullptr));
    unsigned a = 0, b = 0, c = 0, d = 0;
    // The call returns 0 for a leaf the processor lacks; stopping here keeps the checks below from
    // comparing against the zeros.
    ASSERT_TRUE(__get_cpuid(1, &a, &b, &c, &d));
    EXPECT_EQ(has_tsc(), (d & (1u << 4)) ? 1 : 0);
    EXPECT_EQ(has_multiple_logical_processors(), ((d & (1u << 28)) && ((b >> 16) & 0xFF) > 1) ? 1 : 0);
    ProcessorInfo info;
    fill_processor_info(&info);
    EXPECT_EQ(info.feature_edx, d);
    EXPECT_EQ(info.stepping, a & 0xF);
    if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000001u) {
        // Overwrites a to d, so the checks against leaf 1 have to come before this point.
        ASSERT_TRUE(__get_cpuid(0x80000001u, &a, &b, &c, &d));
        EXPECT_EQ(has_long_mode(), (d & bit_LM) ? 1 : 0);
    } else {
        EXPECT_EQ(has_long_mode(), 0);
    }
#if defined(__x86_64__)
    EXPECT_EQ(has_long_mode(), 1);  // this very program runs in it
#endif
}

TEST(ProcessorInfo, TimeStampAdvances) {
    const uint64_t first = read_time_stamp();
    // Volatile keeps the compiler from dropping the loop, which puts work between the two
    // readings.
    volatile uint64_t sink = 0;
    for (int i = 0; i < 100000; ++i) sink = sink + i;
    EXPECT_GT(read_time_stamp(), first);
}

// ---- cache_size_from_table --------------------------------------------------

constexpr int32_t MiB = 1 << 20, KiB = 1 << 10;

// The order of the rows decides the result: the lookup returns the size of the first row whose
// descriptor the processor reports. The {0, 0} row ends the table.
const CacheTableEntry kTable[] = {
    {0x49, 4 * MiB}, {0x2C, 32 * KiB}, {0x7D, 2 * MiB}, {0x1E3, 3 * MiB},  // 0x1E3 compares as 0xE3
    {0x43, 512 * KiB}, {0, 0},     {0x0D, 16 * KiB},  // after the end: never reached
};

// The low byte of EAX must be 1 for the leaf to be used, and a register with bit 31 set is
// skipped. In "first listed of several" EAX 0x00437D01 offers 0x7D and 0x43; the 0x7D row stands
// earlier, so the answer is 2 MiB. A lookup that finds nothing gives -1.
TEST(CacheSizeFromTable, MadeUpLeaf2Values) {
    struct Case {
        const char* what;
        CpuidRegisters leaf2;
        int32_t want;
    };
    const Case cases[] = {
        {"0x49 in EAX", {0x00004901, 0, 0, 0}, 4 * MiB},
        {"0x49 in EAX's top byte", {0x49000001, 0, 0, 0}, 4 * MiB},
        {"0x49 in EBX", {0x00000001, 0x00490000, 0, 0}, 4 * MiB},
        {"0x49 in ECX", {0x00000001, 0, 0x00000049, 0}, 4 * MiB},
        {"0x49 in EDX", {0x00000001, 0, 0, 0x49000000}, 4 * MiB},
        {"table order, not register order", {0x00437D01, 0x0000002C, 0, 0x00000049}, 4 * MiB},
        {"first listed of several", {0x00437D01, 0, 0, 0}, 2 * MiB},
        {"only the low byte of an entry", {0x00000001, 0x0000E300, 0, 0}, 3 * MiB},
        {"execution count 2", {0x00004902, 0, 0, 0}, -1},
        {"execution count 0", {0x00004900, 0, 0, 0}, -1},
        {"the count byte is no descriptor", {0x00000049, 0, 0, 0}, -1},
        {"bit 31 voids the register", {0x80004901, 0x80000049, 0x80490000, 0x80000000}, -1},
        {"bit 31 voids only its register", {0x80004901, 0, 0, 0x0000002C}, 32 * KiB},
        {"no descriptors", {0x00000001, 0, 0, 0}, -1},
        {"no listed descriptor", {0x00FFF001, 0x01020304, 0x05060708, 0x0A0B0C0D}, -1},
        {"past the end entry", {0x00000001, 0x0000000D, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        FakeProcessor cpu;
        cpu.leaf2 = c.leaf2;
        FakeProcessorScope scope(cpu);
        EXPECT_EQ(cache_size_from_table(kTable), c.want) << c.what;
    }
}

TEST(CacheSizeFromTable, FirstEntryFoundInAnyByteOfAnyRegister) {
    const CacheTableEntry table[] = {{0x49, 4194304}, {0, 0}};
    for (int reg = 0; reg < 4; ++reg) {
        // Byte 0 of EAX is the execution count and not a descriptor, so register 0 starts at byte
        // 1.
        for (int byte = reg == 0 ? 1 : 0; byte < 4; ++byte) {
            uint32_t r[4] = {1, 0, 0, 0};
            // OR keeps the count of 1 in EAX. The top bit of 0x49 is clear, so even in byte 3
            // (0x49000000) it does not set bit 31 and void its register.
            r[reg] |= 0x49u << (8 * byte);
            FakeProcessor cpu;
            cpu.leaf2 = CpuidRegisters{r[0], r[1], r[2], r[3]};
            FakeProcessorScope scope(cpu);
            EXPECT_EQ(cache_size_from_table(table), 4194304) << "register " << reg << " byte " << byte;
        }
    }
}

// The lookup works the same for another vendor's processor, and leaf 2 must be the last leaf it
// asks for.
TEST(CacheSizeFromTable, NoVendorTest) {
    FakeProcessor cpu = FakeProcessor::other_vendor();
    cpu.leaf2 = CpuidRegisters{0x00000001, 0, 0, 0x0000007D};
    FakeProcessorScope scope(cpu);
    EXPECT_EQ(cache_size_from_table(kTable), 2 * MiB);
    EXPECT_EQ(cpu.last_leaf, 2u);
}

}  // namespace
}  // namespace zel32
