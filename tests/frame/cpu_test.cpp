/*
 * Checks how CPUID feature bits become a processor path and variant, and how a caller can override
 * that choice. build_feature_mask turns leaf 1 into a cached mask, detect_processor_path picks
 * from the mask, force_processor_path sets path and variant from a code, and the enable mask hides
 * features from later readers. All of this is kept in globals, so the order of calls within a test
 * matters. The expectations rely on a new FakeProcessorScope starting with no cached mask and all
 * features enabled.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "frame/cpu.h"
#include "support/fake_cpu.h"

namespace zel32 {
namespace {

using test::FakeProcessor;
using test::FakeProcessorScope;

// Leaf-1 bits.
constexpr uint32_t EDX_MMX = 1u << 23, EDX_SSE = 1u << 25, EDX_SSE2 = 1u << 26;
// Bit positions in leaf 1 ECX, as the fake processor reports them. They are not the FEATURE_
// values, which number the same features in the library's own mask.
constexpr uint32_t ECX_SSE3 = 1u << 0, ECX_PCLMUL = 1u << 1, ECX_SSSE3 = 1u << 9, ECX_SSE41 = 1u << 19,
                   ECX_SSE42 = 1u << 20, ECX_MOVBE = 1u << 22, ECX_AES = 1u << 25, ECX_OSXSAVE = 1u << 27,
                   ECX_AVX = 1u << 28;
constexpr uint32_t EDX_BASE = EDX_MMX | EDX_SSE | EDX_SSE2;

// One made-up processor and the choice expected for it. xgetbv_reached says whether the XGETBV
// instruction may be run at all, since it faults on a processor whose OSXSAVE bit is clear.
struct RuleCase {
    const char* what;
    uint32_t ecx, edx;
    uint64_t xcr0;
    int32_t path, variant;
    bool xgetbv_reached;
};

// The highest of SSE4.1, SSSE3, SSE3 and SSE2 that is present sets the path, even if the lower
// ones are missing. The variant is 0 for the generic path, 2 for SSSE3 together with MOVBE, and 1
// otherwise. An xcr0 of 6 has bits 1 and 2 set, meaning the system saves both SSE and AVX state; 2
// lacks the AVX half. XGETBV is reached only with both OSXSAVE and AVX set.
const RuleCase kRules[] = {
    {"nothing", 0, 0, 0, PATH_GENERIC, 0, false},
    {"MMX and SSE only", 0, EDX_MMX | EDX_SSE, 0, PATH_GENERIC, 0, false},
    {"SSE2 only", 0, EDX_SSE2, 0, PATH_SSE2, 1, false},
    {"SSE3", ECX_SSE3, EDX_BASE, 0, PATH_SSE3, 1, false},
    {"SSE3 without SSE2", ECX_SSE3, 0, 0, PATH_SSE3, 1, false},
    {"MOVBE without SSSE3", ECX_SSE3 | ECX_MOVBE, EDX_BASE, 0, PATH_SSE3, 1, false},
    {"SSSE3", ECX_SSE3 | ECX_SSSE3, EDX_BASE, 0, PATH_SSSE3, 1, false},
    {"SSSE3 with MOVBE", ECX_SSE3 | ECX_SSSE3 | ECX_MOVBE, EDX_BASE, 0, PATH_SSSE3, 2, false},
    {"SSE4.1", ECX_SSE3 | ECX_SSSE3 | ECX_SSE41, EDX_BASE, 0, PATH_SSE41, 1, false},
    {"SSE4.1 with MOVBE", ECX_SSSE3 | ECX_SSE41 | ECX_MOVBE, EDX_BASE, 0, PATH_SSE41, 1, false},
    {"SSE4.2, AES, PCLMULQDQ change nothing", ECX_SSE3 | ECX_SSE42 | ECX_AES | ECX_PCLMUL, EDX_BASE, 0, PATH_SSE3, 1,
     false},
    {"AVX with OS support still SSE4.1", ECX_SSSE3 | ECX_SSE41 | ECX_OSXSAVE | ECX_AVX, EDX_BASE, 6, PATH_SSE41, 1,
     true},
    {"AVX without OS state", ECX_SSSE3 | ECX_SSE41 | ECX_OSXSAVE | ECX_AVX, EDX_BASE, 2, PATH_SSE41, 1, true},
    {"AVX without OSXSAVE", ECX_SSSE3 | ECX_SSE41 | ECX_AVX, EDX_BASE, 6, PATH_SSE41, 1, false},
    {"OSXSAVE without AVX", ECX_SSSE3 | ECX_OSXSAVE, EDX_BASE, 6, PATH_SSSE3, 1, false},
    {"AVX and OS state but no SSE", ECX_OSXSAVE | ECX_AVX, 0, 6, PATH_GENERIC, 0, true},
};

TEST(ProcessorDetection, RuleTable) {
    for (const RuleCase& c : kRules) {
        // A new processor and scope for each row, because a mask cached from the row before would
        // hide the new bits.
        FakeProcessor cpu;
        cpu.leaf1_ecx = c.ecx;
        cpu.leaf1_edx = c.edx;
        cpu.xcr0 = c.xcr0;
        FakeProcessorScope scope(cpu);
        EXPECT_EQ(detect_processor_path(), STATUS_OK) << c.what;
        EXPECT_EQ(g_processor_path, c.path) << c.what;
        EXPECT_EQ(g_processor_variant, c.variant) << c.what;
        EXPECT_EQ(cpu.xgetbv_calls > 0, c.xgetbv_reached) << c.what;
    }
}

TEST(ProcessorDetection, FeatureMaskBits) {
    struct Bit {
        uint32_t ecx, edx, feature;
    };
    const Bit bits[] = {
        {0, EDX_MMX, FEATURE_MMX},         {0, EDX_SSE, FEATURE_SSE},       {0, EDX_SSE2, FEATURE_SSE2},
        {ECX_SSE3, 0, FEATURE_SSE3},       {ECX_SSSE3, 0, FEATURE_SSSE3},   {ECX_MOVBE, 0, FEATURE_MOVBE},
        {ECX_SSE41, 0, FEATURE_SSE41},     {ECX_SSE42, 0, FEATURE_SSE42},   {ECX_AVX, 0, FEATURE_AVX},
        {ECX_AES, 0, FEATURE_AES},         {ECX_PCLMUL, 0, FEATURE_PCLMULQDQ},
        {ECX_AVX | ECX_OSXSAVE, 0, FEATURE_AVX | FEATURE_AVX_OS},
        {ECX_OSXSAVE, 0, 0},
    };
    for (const Bit& b : bits) {
        FakeProcessor cpu;
        cpu.leaf1_ecx = b.ecx;
        cpu.leaf1_edx = b.edx;
        // Stays at 6 for all rows, so FEATURE_AVX_OS depends only on AVX and OSXSAVE both being
        // reported. OSXSAVE alone yields no feature.
        cpu.xcr0 = 6;
        FakeProcessorScope scope(cpu);
        // Junk in both halves shows that the call overwrites the mask rather than adding bits to
        // it.
        FeatureMask m{0xDEAD, 0xBEEF};
        ASSERT_EQ(build_feature_mask(&m), 1);
        EXPECT_EQ(m.low, b.feature) << std::hex << b.ecx << " " << b.edx;
        EXPECT_EQ(m.high, 0u);
    }
}

TEST(ProcessorDetection, NoCpuid) {
    FakeProcessor cpu;
    cpu.has_cpuid = false;
    cpu.leaf1_edx = EDX_BASE;
    FakeProcessorScope scope(cpu);
    // Starts from a path and variant other than the expected ones, so the fall back to generic can
    // be seen as a change.
    g_processor_path = PATH_SSE3;
    g_processor_variant = 1;

    FeatureMask m{0x11111111u, 0x22222222u};
    EXPECT_EQ(build_feature_mask(&m), 0);
    EXPECT_EQ(m.low, 0x11111111u);  // nothing written
    EXPECT_EQ(g_feature_mask_valid, 0);  // nothing cached
    EXPECT_EQ(query_features(&m, nullptr), STATUS_NO_CPUID);
    EXPECT_EQ(query_features(nullptr, nullptr), STATUS_NO_CPUID);  // the CPUID test comes first
    EXPECT_EQ(m.high, 0x22222222u);

    // Without CPUID detection reports the same status as for another vendor, and it still sets
    // path and variant, so the dispatch has a valid path to use.
    EXPECT_EQ(detect_processor_path(), STATUS_OTHER_VENDOR);
    EXPECT_EQ(g_processor_path, PATH_GENERIC);
    EXPECT_EQ(g_processor_variant, 0);
    // The CPUID instruction must never run here, as the processor is said not to have it.
    EXPECT_EQ(cpu.cpuid_calls, 0);
}

// The vendor affects only the returned status. A caller must not take STATUS_OTHER_VENDOR as a
// sign that no path was chosen.
TEST(ProcessorDetection, OtherVendorChoosesTheSamePath) {
    FakeProcessor cpu = FakeProcessor::other_vendor();
    cpu.leaf1_ecx = ECX_SSE3 | ECX_SSSE3 | ECX_MOVBE;
    cpu.leaf1_edx = EDX_BASE;
    FakeProcessorScope scope(cpu);
    EXPECT_EQ(cpu_vendor_matches(), 0);
    EXPECT_EQ(detect_processor_path(), STATUS_OTHER_VENDOR);
    EXPECT_EQ(g_processor_path, PATH_SSSE3);
    EXPECT_EQ(g_processor_variant, 2);
}

TEST(ProcessorDetection, MaskIsBuiltOnceAndCached) {
    FakeProcessor cpu;
    cpu.leaf1_edx = EDX_SSE2;
    FakeProcessorScope scope(cpu);
    FeatureMask m{};
    ASSERT_EQ(build_feature_mask(&m), 1);
    EXPECT_EQ(m.low, FEATURE_SSE2);
    cpu.leaf1_ecx = ECX_SSE41;  // a later change is not seen
    // The fake is read through a reference, so the new SSE4.1 bit is live; an unchanged call count
    // proves that the second answer came from the cache.
    const int calls = cpu.cpuid_calls;
    ASSERT_EQ(build_feature_mask(&m), 1);
    EXPECT_EQ(m.low, FEATURE_SSE2);
    EXPECT_EQ(cpu.cpuid_calls, calls);
}

TEST(QueryFeatures, NullOutWithCpuid) {
    FakeProcessor cpu;
    FakeProcessorScope scope(cpu);
    EXPECT_EQ(query_features(nullptr, nullptr), STATUS_NULL_POINTER);
}

// The mask argument is input as well as output: its eight bytes are compared with a tag before the
// features overwrite them. With the tag, info.eax and info.ecx name the leaf and subleaf to run,
// here 4 and 1. Without it, info receives leaf 1, subleaf 0, whatever the caller put there.
TEST(QueryFeatures, TaggedQueryRunsTheCallersLeaf) {
    FakeProcessor cpu;
    cpu.leaf1_edx = EDX_BASE;
    FakeProcessorScope scope(cpu);

    FeatureMask m;
    std::memcpy(&m, "getinfoa", 8);
    CpuidRegisters info{4, 0x55, 1, 0x66};
    ASSERT_EQ(query_features(&m, &info), STATUS_OK);
    EXPECT_EQ(m.low, FEATURE_MMX | FEATURE_SSE | FEATURE_SSE2);
    EXPECT_EQ(cpu.last_leaf, 4u);
    EXPECT_EQ(cpu.last_subleaf, 1u);
    EXPECT_EQ(info.eax, 4u);  // the fake echoes leaf and subleaf
    EXPECT_EQ(info.ecx, 1u);

    // Any other preload, one byte off included, asks leaf 1.
    std::memcpy(&m, "getinfob", 8);
    info = CpuidRegisters{4, 0, 1, 0};
    ASSERT_EQ(query_features(&m, &info), STATUS_OK);
    EXPECT_EQ(cpu.last_leaf, 1u);
    EXPECT_EQ(cpu.last_subleaf, 0u);
    EXPECT_EQ(info.edx, EDX_BASE);

    // Without info only the mask is written.
    const int calls = cpu.cpuid_calls;
    // The tag has to be loaded again, because the query before replaced it with the feature mask.
    // Even with the tag, a null info means that no leaf is run.
    std::memcpy(&m, "getinfoa", 8);
    EXPECT_EQ(query_features(&m, nullptr), STATUS_OK);
    EXPECT_EQ(cpu.cpuid_calls, calls);
}

// Expected outcome for a range of codes that behave alike. A path or variant of -1 means that the
// call must leave the global as it was.
struct ForceCase {
    int32_t first, last;  // inclusive code range
    Status status;
    int32_t path, variant;
    uint32_t enable_low;  // enable mask after the call, from all ones
};

// The ranges join without a gap from -1000 to 1000, so a code accepted by mistake in between is
// caught. Codes 35 and 68 clear enable bits 7, 10 and 11 (0xFFFFF37F); 37 and 69 clear only 10 and
// 11 (0xFFFFF3FF). A rejected code changes neither the path nor the enable mask.
const ForceCase kForce[] = {
    {-1000, -2, STATUS_BAD_PROCESSOR_CODE, -1, -1, 0xFFFFFFFFu},
    {-1, 5, STATUS_OK, PATH_GENERIC, 0, 0xFFFFFFFFu},
    {6, 7, STATUS_OK, PATH_SSE2, 1, 0xFFFFFFFFu},
    {8, 8, STATUS_OK, PATH_SSE3, 1, 0xFFFFFFFFu},
    {9, 9, STATUS_OK, PATH_SSE2, 1, 0xFFFFFFFFu},
    {10, 11, STATUS_OK, PATH_SSE3, 1, 0xFFFFFFFFu},
    {12, 15, STATUS_BAD_PROCESSOR_CODE, -1, -1, 0xFFFFFFFFu},
    {16, 16, STATUS_OK, PATH_GENERIC, 0, 0xFFFFFFFFu},
    {17, 17, STATUS_OK, PATH_SSE2, 1, 0xFFFFFFFFu},
    {18, 31, STATUS_BAD_PROCESSOR_CODE, -1, -1, 0xFFFFFFFFu},
    {32, 32, STATUS_OK, PATH_SSE3, 1, 0xFFFFFFFFu},
    {33, 34, STATUS_OK, PATH_SSSE3, 1, 0xFFFFFFFFu},
    {35, 35, STATUS_OK, PATH_SSE41, 1, 0xFFFFF37Fu},
    {36, 36, STATUS_OK, PATH_SSSE3, 2, 0xFFFFFFFFu},
    {37, 37, STATUS_OK, PATH_SSE41, 1, 0xFFFFF3FFu},
    {38, 38, STATUS_OK, PATH_SSE41, 1, 0xFFFFFFFFu},
    {39, 63, STATUS_BAD_PROCESSOR_CODE, -1, -1, 0xFFFFFFFFu},
    {64, 64, STATUS_OK, PATH_GENERIC, 0, 0xFFFFFFFFu},
    {65, 65, STATUS_OK, PATH_SSE2, 1, 0xFFFFFFFFu},
    {66, 66, STATUS_OK, PATH_SSE3, 1, 0xFFFFFFFFu},
    {67, 67, STATUS_OK, PATH_SSSE3, 1, 0xFFFFFFFFu},
    {68, 68, STATUS_OK, PATH_SSE41, 1, 0xFFFFF37Fu},
    {69, 69, STATUS_OK, PATH_SSE41, 1, 0xFFFFF3FFu},
    {70, 70, STATUS_OK, PATH_AVX, 1, 0xFFFFFFFFu},
    {71, 71, STATUS_OK, PATH_SSE41, 1, 0xFFFFFFFFu},
    {72, 95, STATUS_BAD_PROCESSOR_CODE, -1, -1, 0xFFFFFFFFu},
    {96, 96, STATUS_OK, PATH_GENERIC, 0, 0xFFFFFFFFu},
    {97, 1000, STATUS_BAD_PROCESSOR_CODE, -1, -1, 0xFFFFFFFFu},
};

TEST(ForceProcessorPath, EveryCode) {
    FakeProcessor cpu;  // forcing consults no feature bit
    FakeProcessorScope scope(cpu);
    for (const ForceCase& c : kForce) {
        for (int32_t code = c.first; code <= c.last; ++code) {
            // Set again for each code, since the call before may have changed all three globals.
            // The variant 7 occurs nowhere in kForce, so a write to it cannot go unnoticed.
            g_processor_path = 3;
            g_processor_variant = 7;
            set_feature_enable_mask(0xFFFFFFFFu, 0xFFFFFFFFu);
            EXPECT_EQ(force_processor_path(code), c.status) << code;
            EXPECT_EQ(g_processor_path, c.path < 0 ? 3 : c.path) << code;
            EXPECT_EQ(g_processor_variant, c.variant < 0 ? 7 : c.variant) << code;
            EXPECT_EQ(g_feature_enable_mask[0], c.enable_low) << code;
            EXPECT_EQ(g_feature_enable_mask[1], 0xFFFFFFFFu) << code;
        }
    }
    // Tried apart from the loop, to catch range arithmetic that would overflow at the ends of the
    // type.
    EXPECT_EQ(force_processor_path(INT32_MIN), STATUS_BAD_PROCESSOR_CODE);
    EXPECT_EQ(force_processor_path(INT32_MAX), STATUS_BAD_PROCESSOR_CODE);
}

// Forcing a code can narrow the enable mask, which is applied when the mask is handed out and not
// when it is cached. That is why m.low loses bits while g_feature_mask[0] keeps them.
TEST(ForceProcessorPath, NarrowedFeaturesStayNarrowed) {
    FakeProcessor cpu;
    cpu.leaf1_ecx = ECX_SSE3 | ECX_SSSE3 | ECX_SSE41 | ECX_SSE42 | ECX_AES | ECX_PCLMUL;
    cpu.leaf1_edx = EDX_BASE;
    FakeProcessorScope scope(cpu);
    FeatureMask m{};
    ASSERT_EQ(build_feature_mask(&m), 1);
    const uint32_t all = m.low;

    ASSERT_EQ(force_processor_path(35), STATUS_OK);
    ASSERT_EQ(query_features(&m, nullptr), STATUS_OK);
    EXPECT_EQ(m.low, all & ~(FEATURE_SSE42 | FEATURE_AES | FEATURE_PCLMULQDQ));
    EXPECT_EQ(g_feature_mask[0], all);  // the cached mask keeps every bit

    // No later code restores it; 37 narrows to its own mask.
    ASSERT_EQ(force_processor_path(38), STATUS_OK);
    ASSERT_EQ(build_feature_mask(&m), 1);
    EXPECT_EQ(m.low, all & ~(FEATURE_SSE42 | FEATURE_AES | FEATURE_PCLMULQDQ));
    // Code 37 puts its own mask in place of the one from 35 instead of combining the two, so
    // SSE4.2 comes back while AES and PCLMULQDQ stay hidden.
    ASSERT_EQ(force_processor_path(37), STATUS_OK);
    ASSERT_EQ(build_feature_mask(&m), 1);
    EXPECT_EQ(m.low, all & ~(FEATURE_AES | FEATURE_PCLMULQDQ));

    // Detection after narrowing sees the narrowed set.
    ASSERT_EQ(restrict_features(~FEATURE_SSE41, 0xFFFFFFFFu), 0);
    detect_processor_path();
    EXPECT_EQ(g_processor_path, PATH_SSSE3);
}

// Code 70 is the one that kForce maps to PATH_AVX. Forcing it succeeds there, but this separate
// check refuses it while g_avx_path_enabled is 0; the other codes tried are allowed.
TEST(ForceProcessorPath, AvxPathIsNeverAllowed) {
    EXPECT_EQ(g_avx_path_enabled, 0);
    EXPECT_EQ(avx_path_allowed(70), 0);
    for (ProcessorCode code : {-1, 0, 35, 69, 71, 96}) EXPECT_EQ(avx_path_allowed(code), 1) << code;
}

TEST(LibraryAttach, OnlyProcessAttachDetects) {
    FakeProcessor cpu;
    cpu.leaf1_ecx = ECX_SSE3 | ECX_SSSE3;
    cpu.leaf1_edx = EDX_BASE;
    FakeProcessorScope scope(cpu);
    g_processor_path = PATH_GENERIC;
    // Reasons are numbered as for a Windows DLL entry point: 0 and 1 are process detach and
    // attach, 2 and 3 thread attach and detach. The call returns 1 for all four, but only 1 may
    // touch the processor or the path.
    for (uint32_t reason : {0u, 2u, 3u}) {
        EXPECT_EQ(library_attach(nullptr, reason, nullptr), 1);
        EXPECT_EQ(g_processor_path, PATH_GENERIC);
        EXPECT_EQ(cpu.cpuid_calls, 0);
    }
    EXPECT_EQ(library_attach(nullptr, 1, nullptr), 1);
    EXPECT_EQ(g_processor_path, PATH_SSSE3);
}

// Installs no fake. It would fail if narrowing from an earlier test lasted, because
// build_feature_mask leaves out disabled features that the compiler's reading still reports.
TEST(ProcessorDetection, RealProcessorAgreesWithTheCompiler) {
    // The hardware seam, against the compiler's own CPUID reading.
    FeatureMask m{};
    ASSERT_EQ(cpuid_available(), 1);
    ASSERT_EQ(build_feature_mask(&m), 1);
    __builtin_cpu_init();
    EXPECT_EQ((m.low & FEATURE_SSE2) != 0, __builtin_cpu_supports("sse2") != 0);
    EXPECT_EQ((m.low & FEATURE_SSE3) != 0, __builtin_cpu_supports("sse3") != 0);
    EXPECT_EQ((m.low & FEATURE_SSSE3) != 0, __builtin_cpu_supports("ssse3") != 0);
    EXPECT_EQ((m.low & FEATURE_SSE41) != 0, __builtin_cpu_supports("sse4.1") != 0);
    EXPECT_EQ((m.low & FEATURE_SSE42) != 0, __builtin_cpu_supports("sse4.2") != 0);
    EXPECT_NE(g_processor_path, PATH_AVX);
}

}  // namespace
}  // namespace zel32
